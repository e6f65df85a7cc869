// The binary object stream's reader: untrusted bytes, every length and count checked against what is left.
#include <bit>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/io/BinaryObjectStream.h"
#include "platform/io/BinaryStreamRecords.h"
#include "platform/io/Utf8.h"

namespace tako {

namespace {

using namespace binary_stream;

// Works in two passes. Run first reads the records in stream order, parking every top-level object
// or array in _topLevel and noting each reference as a Fixup. The references are filled in only
// after MessageEnd, from the root down, because a reference may stand before the record it names.
// One instance reads one stream: nothing resets the position, the id tables or the element budget.
class Reader {
public:
    // The span does not own its bytes, so the caller's buffer must outlive the reader. The element
    // budget starts at the stream's size: a 200-byte stream may declare at most 200 array
    // elements, summed over all its arrays.
    Reader(std::span<const std::uint8_t> bytes, const BinaryStreamLimits& limits)
        : _bytes(bytes), _limits(limits), _elementBudget(bytes.size()) {}

    BinaryObject Run() {
        if (ReadByte() != static_cast<std::uint8_t>(Record::SerializedStreamHeader)) Fail("not a binary object stream");
        // Looked up only after the loop below, so the root's record may stand anywhere among the
        // top-level records.
        const std::int32_t rootId = ReadInt32();
        ReadInt32();  // header id
        const std::int32_t major = ReadInt32();
        const std::int32_t minor = ReadInt32();
        // Fail reports the current position, so a wrong version is reported at byte 17, after the
        // record byte and four 4-byte integers.
        if (major != 1 || minor != 0) Fail("unsupported stream version");

        for (bool end = false; !end;) {
            const std::size_t at = _pos;
            const auto record = static_cast<Record>(ReadByte());
            std::int32_t id = 0;
            switch (record) {
                case Record::BinaryLibrary: ReadLibrary(); break;
                case Record::ClassWithId:
                case Record::SystemClassWithMembersAndTypes:
                case Record::ClassWithMembersAndTypes: {
                    // ReadObject sets id, so it has to finish before the emplace. NewId has
                    // already refused a repeated id, so the emplace cannot silently drop an
                    // object.
                    auto object = ReadObject(record, 1, false, id);
                    _topLevel.emplace(id, TopLevel{std::move(object), nullptr});
                    break;
                }
                case Record::ArraySinglePrimitive:
                case Record::ArraySingleString:
                case Record::BinaryArray: {
                    auto array = ReadArray(record, id);
                    _topLevel.emplace(id, TopLevel{nullptr, std::move(array)});
                    break;
                }
                case Record::MessageEnd: end = true; break;
                default: FailAt(at, "unsupported record type " + std::to_string(static_cast<int>(record)));
            }
        }
        if (_pos != _bytes.size()) Fail("data after the end of the stream");

        const auto root = _topLevel.find(rootId);
        if (root == _topLevel.end() || !root->second.Object) Fail("the root object is missing");
        std::unique_ptr<BinaryObject> result = std::move(root->second.Object);
        // With the root marked as taken, a reference back to it fails in Take as a second
        // reference.
        root->second.Taken = true;
        // Must come before the object is moved out of its unique_ptr: _objectFixups is keyed by
        // heap address, and the returned object has another one.
        ResolveObject(*result, 0);
        // Catches what the walk from the root did not reach, including two objects that refer only
        // to each other.
        for (const auto& [id, entry] : _topLevel)
            if (!entry.Taken) Fail("object " + std::to_string(id) + " is not referenced");
        return std::move(*result);
    }

private:
    // An entry starts with exactly one of the two pointers set. Take moves that pointer away, so
    // Taken has to stay behind to recognise a second reference.
    struct TopLevel {
        std::unique_ptr<BinaryObject> Object;
        std::unique_ptr<BinaryArray> Array;
        bool Taken = false;
    };
    struct Fixup {
        std::size_t Index;  // member or element index
        std::int32_t Id;
        // The type the slot was declared with, kept because the target's type can be checked only
        // once the target is known.
        BinaryType Declared;
    };

    [[noreturn]] void FailAt(std::size_t at, const std::string& message) const {
        throw BinaryStreamError("at byte " + std::to_string(at) + ": " + message);
    }
    [[noreturn]] void Fail(const std::string& message) const { FailAt(_pos, message); }

    // Cannot wrap below zero, because _pos moves forward only after Need has confirmed that the
    // bytes exist.
    std::size_t Left() const { return _bytes.size() - _pos; }

    void Need(std::size_t count) const {
        if (Left() < count) Fail("unexpected end of data");
    }

    std::uint8_t ReadByte() {
        Need(1);
        return _bytes[_pos++];
    }

    std::int32_t ReadInt32() {
        Need(4);
        std::uint32_t bits = 0;
        // Lowest byte first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300. The widening to unsigned
        // keeps the shift by 24 from running into a sign bit.
        for (int k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>(_bytes[_pos + k]) << (8 * k);
        _pos += 4;
        return static_cast<std::int32_t>(bits);
    }

    // A count that is non-negative and, with `minBytesEach` bytes per item, fits in the bytes left.
    std::size_t ReadCount(std::size_t minBytesEach, const char* what) {
        const std::int32_t count = ReadInt32();
        if (count < 0) Fail(std::string("negative ") + what);
        // Dividing the bytes left avoids an overflowing product. With 9 bytes left and 2 bytes per
        // item, a count of 4 passes and 5 fails.
        if (minBytesEach > 0 && static_cast<std::size_t>(count) > Left() / minBytesEach)
            Fail(std::string(what) + " larger than the data left");
        return static_cast<std::size_t>(count);
    }

    // The length comes in groups of 7 bits, lowest group first, and the high bit of a byte says
    // that another follows. AC 02 gives 0x2C + (2 << 7) = 300. The length counts bytes of UTF-8,
    // not characters.
    std::string ReadString() {
        std::uint32_t length = 0;
        for (int part = 0;; ++part) {
            if (part == 5) Fail("string length too long");
            const std::uint8_t byte = ReadByte();
            // The fifth byte supplies bits 28 to 30, so a value up to 0x07 keeps the length within
            // a non-negative 32-bit integer. A set continuation bit fails here too.
            if (part == 4 && byte > 0x07) Fail("string length out of range");
            length |= static_cast<std::uint32_t>(byte & 0x7Fu) << (7 * part);
            if ((byte & 0x80u) == 0) break;
        }
        Need(length);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        // Checked before _pos advances, so the error names the first byte of the text.
        if (!IsValidUtf8(text)) Fail("text is not valid UTF-8");
        _pos += length;
        return text;
    }

    // Objects, arrays and strings share this one set of ids, so a string cannot reuse the id of an
    // object.
    void NewId(std::int32_t id) {
        if (id == 0) Fail("object id 0");
        if (!_ids.insert(id).second) Fail("object id " + std::to_string(id) + " used twice");
    }

    const std::string& LibraryRef() {
        const std::int32_t id = ReadInt32();
        const auto found = _libraries.find(id);
        if (found == _libraries.end()) Fail("unknown library " + std::to_string(id));
        return found->second;
    }

    void ReadLibrary() {
        const std::int32_t id = ReadInt32();
        std::string name = ReadString();
        if (name.empty()) Fail("library without name");
        if (!_libraries.emplace(id, std::move(name)).second) Fail("library id used twice");
    }

    // The next record in a member or element position; library records may stand before a class record.
    Record ReadValueRecord(std::size_t& at) {
        at = _pos;
        auto record = static_cast<Record>(ReadByte());
        if (record != Record::BinaryLibrary) return record;
        // Several library records may follow one another. After them only a class record is
        // accepted, so a library in front of a null, a string or a reference is an error. On
        // return, at points to the record that was finally accepted.
        while (record == Record::BinaryLibrary) {
            ReadLibrary();
            at = _pos;
            record = static_cast<Record>(ReadByte());
        }
        if (!IsClassRecord(record)) FailAt(at, "a library record must precede a class record");
        return record;
    }

    static bool IsClassRecord(Record record) {
        return record == Record::ClassWithId || record == Record::ClassWithMembersAndTypes ||
               record == Record::SystemClassWithMembersAndTypes;
    }

    BinaryPrimitive ReadPrimitiveType() {
        const std::uint8_t value = ReadByte();
        if (!IsSupportedPrimitive(value)) Fail("unsupported primitive type " + std::to_string(value));
        return static_cast<BinaryPrimitive>(value);
    }

    BinaryValue ReadPrimitive(BinaryPrimitive primitive) {
        switch (primitive) {
            case BinaryPrimitive::Boolean: {
                const std::uint8_t value = ReadByte();
                if (value > 1) Fail("boolean value other than 0 or 1");
                return value == 1;
            }
            case BinaryPrimitive::Int32: return ReadInt32();
            case BinaryPrimitive::Single: return std::bit_cast<float>(ReadInt32());
        }
        Fail("unsupported primitive type");
    }

    // Reads what follows the kind byte: a primitive code, a class name, or a class name with a
    // library id. Strings and string arrays have nothing more. Kinds that are known but not
    // handled end in the default case.
    void ReadTypeInfo(BinaryType& type) {
        switch (type.Kind) {
            case BinaryKind::Primitive:
            case BinaryKind::PrimitiveArray: type.Primitive = ReadPrimitiveType(); break;
            case BinaryKind::SystemClass: type.ClassName = ReadString(); break;
            case BinaryKind::Class:
                type.ClassName = ReadString();
                type.Library = LibraryRef();
                break;
            case BinaryKind::String:
            case BinaryKind::StringArray: break;
            default: Fail("unsupported member type " + std::to_string(static_cast<int>(type.Kind)));
        }
    }

    std::shared_ptr<const BinaryClass> ReadClass(Record record, bool valueType) {
        auto cls = std::make_shared<BinaryClass>();
        cls->IsValueType = valueType;
        cls->Name = ReadString();
        // Each member needs at least a name length byte and a type byte.
        const std::size_t count = ReadCount(2, "member count");
        cls->Members.resize(count);
        // The layout is by column, not by member: first all names, then all kind bytes, then all
        // type details. Merging these loops would misread any class with more than one member.
        for (BinaryMember& member : cls->Members) member.Name = ReadString();
        for (BinaryMember& member : cls->Members) {
            const std::uint8_t kind = ReadByte();
            if (kind > static_cast<std::uint8_t>(BinaryKind::PrimitiveArray))
                Fail("unknown member type " + std::to_string(kind));
            member.Type.Kind = static_cast<BinaryKind>(kind);
        }
        for (BinaryMember& member : cls->Members) ReadTypeInfo(member.Type);
        if (record == Record::ClassWithMembersAndTypes) cls->Library = LibraryRef();
        return cls;
    }

    // An object record; inline objects (structs and enums written in place) are value types.
    std::unique_ptr<BinaryObject> ReadObject(Record record, int depth, bool valueType, std::int32_t& id) {
        // Inline objects are read by recursion, so this limit also bounds the stack. With MaxDepth
        // 3, a top-level object may hold an inline object that holds another, and a fourth level
        // fails.
        if (depth > _limits.MaxDepth) Fail("objects nested too deeply");
        auto object = std::make_unique<BinaryObject>();
        id = ReadInt32();
        NewId(id);
        if (record == Record::ClassWithId) {
            const std::int32_t metadataId = ReadInt32();
            const auto found = _metadata.find(metadataId);
            if (found == _metadata.end()) Fail("unknown class metadata " + std::to_string(metadataId));
            // The flag comes from where the class first appeared, not from the stream. A class
            // first met inline therefore has to stay inline in every later record that reuses its
            // metadata.
            if (found->second->IsValueType != valueType) Fail("class used both inline and by reference");
            object->Class = found->second;
        } else {
            object->Class = ReadClass(record, valueType);
            // Stored under the id of the object that introduced the class, and before the members
            // are read, so that a nested record can already refer to it.
            _metadata.emplace(id, object->Class);
        }
        const auto& members = object->Class->Members;
        object->Members.resize(members.size());
        std::vector<Fixup> fixups;
        for (std::size_t i = 0; i < members.size(); ++i)
            object->Members[i] = ReadMember(members[i].Type, depth, i, fixups);
        // The object lives on the heap, so its address stays a valid key while the unique_ptr is
        // moved between slots and tables.
        if (!fixups.empty()) _objectFixups.emplace(object.get(), std::move(fixups));
        return object;
    }

    std::unique_ptr<BinaryObject> ReadInlineObject(std::size_t at, Record record, const BinaryType& declared,
                                                   int depth) {
        std::int32_t id = 0;
        auto object = ReadObject(record, depth + 1, true, id);
        if (!ObjectMatches(declared, *object))
            FailAt(at, "object of " + object->Class->Name + " where " + declared.ClassName + " is declared");
        return object;
    }

    BinaryValue ReadMember(const BinaryType& type, int depth, std::size_t index, std::vector<Fixup>& fixups) {
        // Primitive members are bare values without a record byte, so this test has to come before
        // ReadValueRecord.
        if (type.Kind == BinaryKind::Primitive) return ReadPrimitive(type.Primitive);
        std::size_t at = 0;
        const Record record = ReadValueRecord(at);
        if (record == Record::ObjectNull) return std::monostate{};
        if (type.Kind == BinaryKind::String) {
            if (record != Record::BinaryObjectString) FailAt(at, "string member holds another record");
            NewId(ReadInt32());
            return ReadString();
        }
        if (record == Record::MemberReference) {
            // The slot stays null for now; Take fills it once all records have been read. String
            // members were handled above, so they cannot be given by reference.
            fixups.push_back({index, ReadInt32(), type});
            return std::monostate{};
        }
        if (IsClassKind(type.Kind) && IsClassRecord(record)) return ReadInlineObject(at, record, type, depth);
        FailAt(at, "unexpected record type " + std::to_string(static_cast<int>(record)) + " for a member");
    }

    // Charged before memory is reserved. A null run of 5 bytes can stand for millions of elements,
    // so the bytes left cannot bound the length of an array that may hold nulls.
    void SpendElements(std::size_t count) {
        if (count > _elementBudget) Fail("too many array elements");
        _elementBudget -= count;
    }

    // Null records inside an array: how many elements they cover, or 0 for another record.
    std::size_t NullRun(Record record, std::size_t remaining) {
        std::size_t count = 0;
        if (record == Record::ObjectNull) return 1;
        if (record == Record::ObjectNullMultiple256) {
            count = ReadByte();
        } else if (record == Record::ObjectNullMultiple) {
            const std::int32_t value = ReadInt32();
            if (value <= 0) Fail("null count out of range");
            count = static_cast<std::size_t>(value);
        } else {
            return 0;
        }
        // With 3 elements remaining, a run of 3 completes the array and a run of 4 fails. Refusing
        // 0 also keeps the result distinct from the "another record" answer.
        if (count == 0 || count > remaining) Fail("null count out of range");
        return count;
    }

    std::unique_ptr<BinaryArray> ReadArray(Record record, std::int32_t& id) {
        auto array = std::make_unique<BinaryArray>();
        id = ReadInt32();
        NewId(id);
        if (record == Record::ArraySinglePrimitive) {
            const std::int32_t length = ReadInt32();
            if (length < 0) Fail("negative array length");
            array->ElementType = BinaryType::Of(ReadPrimitiveType());
            const std::size_t size = PrimitiveSize(array->ElementType.Primitive);
            // The size per element is known only after the type byte, so the length is checked
            // here and not where it is read. With 10 bytes left, 2 integers fit, as 10 / 4 = 2.
            if (static_cast<std::size_t>(length) > Left() / size) Fail("array length larger than the data left");
            SpendElements(static_cast<std::size_t>(length));
            array->Items.reserve(static_cast<std::size_t>(length));
            for (std::int32_t i = 0; i < length; ++i) array->Items.push_back(ReadPrimitive(array->ElementType.Primitive));
            return array;
        }
        std::size_t length = 0;
        if (record == Record::ArraySingleString) {
            array->ElementType = BinaryType::String();
            length = ReadCount(0, "array length");
        } else {
            if (ReadByte() != BinaryArraySingle) Fail("only single-dimension arrays are supported");
            if (ReadInt32() != 1) Fail("only arrays of rank 1 are supported");
            length = ReadCount(0, "array length");
            const std::uint8_t kind = ReadByte();
            if (kind != static_cast<std::uint8_t>(BinaryKind::SystemClass) &&
                kind != static_cast<std::uint8_t>(BinaryKind::Class))
                Fail("unsupported array element type " + std::to_string(kind));
            array->ElementType.Kind = static_cast<BinaryKind>(kind);
            ReadTypeInfo(array->ElementType);
        }
        SpendElements(length);
        array->Items.resize(length);
        std::vector<Fixup> fixups;
        for (std::size_t i = 0; i < length;) {
            std::size_t at = 0;
            const Record item = ReadValueRecord(at);
            if (const std::size_t nulls = NullRun(item, length - i); nulls > 0) {
                i += nulls;
                continue;
            }
            if (array->ElementType.Kind == BinaryKind::String) {
                if (item != Record::BinaryObjectString) FailAt(at, "string array holds another record");
                NewId(ReadInt32());
                array->Items[i] = ReadString();
            } else if (item == Record::MemberReference) {
                fixups.push_back({i, ReadInt32(), array->ElementType});
            } else if (IsClassRecord(item)) {
                // Arrays count as depth 1, so an object written inside one is read at depth 2.
                array->Items[i] = ReadInlineObject(at, item, array->ElementType, 1);
            } else {
                FailAt(at, "unexpected record type " + std::to_string(static_cast<int>(item)) + " in an array");
            }
            ++i;
        }
        if (!fixups.empty()) _arrayFixups.emplace(array.get(), std::move(fixups));
        return array;
    }

    // Moves the referenced top-level object into the slot that refers to it.
    void Take(BinaryValue& slot, const Fixup& fixup) {
        const auto found = _topLevel.find(fixup.Id);
        if (found == _topLevel.end()) Fail("reference to unknown object " + std::to_string(fixup.Id));
        TopLevel& entry = found->second;
        if (entry.Taken) Fail("object " + std::to_string(fixup.Id) + " is referenced more than once");
        // Set before the pointer is moved out, and kept for good. When the walk comes round a
        // cycle, the object is found already taken and the read fails instead of recursing without
        // end.
        entry.Taken = true;
        if (entry.Object) {
            if (!ObjectMatches(fixup.Declared, *entry.Object))
                Fail("reference to " + entry.Object->Class->Name + " where " + fixup.Declared.ClassName +
                     " is declared");
            slot = std::move(entry.Object);
        } else {
            if (!ArrayMatches(fixup.Declared, *entry.Array)) Fail("reference to an array of another type");
            slot = std::move(entry.Array);
        }
    }

    // Fills in the references of a container, then walks into every object and array below it once. Objects
    // are only ever moved down from the root, so a reference cycle shows as an object referenced twice.
    void ResolveSlots(std::vector<BinaryValue>& slots, std::unordered_map<const void*, std::vector<Fixup>>::node_type fixups,
                      int depth) {
        // Counts references as well as inline nesting, which the first pass could not do. A long
        // chain of objects linked by reference is stopped here.
        if (depth > _limits.MaxDepth) Fail("objects nested too deeply");
        // The node handle is empty when the container had no references. Otherwise it owns the
        // list, already removed from its map, so deeper calls can extract their own lists
        // meanwhile.
        if (fixups)
            for (const Fixup& fixup : fixups.mapped()) Take(slots[fixup.Index], fixup);
        for (BinaryValue& slot : slots) {
            if (auto* object = std::get_if<std::unique_ptr<BinaryObject>>(&slot))
                ResolveObject(**object, depth + 1);
            else if (auto* array = std::get_if<std::unique_ptr<BinaryArray>>(&slot))
                ResolveSlots((*array)->Items, _arrayFixups.extract(array->get()), depth + 1);
        }
    }

    void ResolveObject(BinaryObject& object, int depth) {
        ResolveSlots(object.Members, _objectFixups.extract(&object), depth);
    }

    std::span<const std::uint8_t> _bytes;
    BinaryStreamLimits _limits;
    std::size_t _pos = 0;
    std::size_t _elementBudget;
    std::unordered_set<std::int32_t> _ids;
    std::unordered_map<std::int32_t, std::string> _libraries;
    std::unordered_map<std::int32_t, std::shared_ptr<const BinaryClass>> _metadata;
    // Ordered by id, so when several objects are unreferenced the error names the one with the
    // lowest id.
    std::map<std::int32_t, TopLevel> _topLevel;
    std::unordered_map<const void*, std::vector<Fixup>> _objectFixups;
    std::unordered_map<const void*, std::vector<Fixup>> _arrayFixups;
};

}  // namespace

BinaryObject BinaryObjectStream::Read(std::span<const std::uint8_t> bytes, const BinaryStreamLimits& limits) {
    // The reader lives for this one call. Any malformed input that it detects leaves as a
    // BinaryStreamError, and no partial object is returned.
    return Reader(bytes, limits).Run();
}

}  // namespace tako
