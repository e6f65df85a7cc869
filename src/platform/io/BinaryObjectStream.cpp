/*
 * Turns a tree of objects and arrays into a stream of tagged binary records and back. Writing goes
 * breadth first: value-type objects and strings are put in place, while other objects and arrays
 * leave a reference and wait in a queue for their own top-level record. Reading parses all records
 * first and then moves each referenced item into its slot, starting at the root. Both directions
 * share the record codes and the type-matching helpers, so a change to either must be made with
 * the writer and the reader in mind. Failed checks on either side throw BinaryStreamError.
 */
#include "platform/io/BinaryObjectStream.h"

#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/io/Utf8.h"

namespace tako {

namespace {

// RecordTypeEnumeration values of the records we write and read.
enum class Record : std::uint8_t {
    // The numbers are the bytes found in the stream, so they must not be renumbered. The gaps are
    // codes that the reader rejects as unsupported.
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleString = 17,
};

// The array-shape byte that follows the id in a BinaryArray record. It is the only shape the
// writer emits and the reader accepts.
constexpr std::uint8_t BinaryArraySingle = 0;

// Takes the raw byte so that a code can be checked before it is cast to the enum.
bool IsSupportedPrimitive(std::uint8_t value) {
    return value == static_cast<std::uint8_t>(BinaryPrimitive::Boolean) ||
           value == static_cast<std::uint8_t>(BinaryPrimitive::Int32) ||
           value == static_cast<std::uint8_t>(BinaryPrimitive::Single);
}

// Holds only for codes that pass IsSupportedPrimitive: one byte for a Boolean, four for Int32 and
// Single.
std::size_t PrimitiveSize(BinaryPrimitive primitive) {
    return primitive == BinaryPrimitive::Boolean ? 1 : 4;
}

bool IsArrayKind(BinaryKind kind) {
    return kind == BinaryKind::StringArray || kind == BinaryKind::PrimitiveArray;
}

bool IsClassKind(BinaryKind kind) {
    return kind == BinaryKind::SystemClass || kind == BinaryKind::Class;
}

// Whether `array` may stand where `declared` is declared: string[] and primitive arrays by kind, arrays of
// classes as a class type whose name is the element class name followed by "[]".
bool ArrayMatches(const BinaryType& declared, const BinaryArray& array) {
    const BinaryType& element = array.ElementType;
    switch (declared.Kind) {
        case BinaryKind::StringArray:
            return element.Kind == BinaryKind::String;
        case BinaryKind::PrimitiveArray:
            return element.Kind == BinaryKind::Primitive && element.Primitive == declared.Primitive;
        case BinaryKind::SystemClass:
        case BinaryKind::Class:
            // An array whose elements are of class "Item" fits a slot declared as "Item[]" of the
            // same kind and library. The comparison is by exact text, so the suffix must be
            // written just so.
            return element.Kind == declared.Kind && declared.ClassName == element.ClassName + "[]" &&
                   declared.Library == element.Library;
        default:
            return false;
    }
}

// Compares by name and library, not by member layout. A null class pointer counts as a mismatch,
// which lets callers use object.Class freely after a true result.
bool ObjectMatches(const BinaryType& declared, const BinaryObject& object) {
    if (!IsClassKind(declared.Kind) || !object.Class) return false;
    if (object.Class->Name != declared.ClassName) return false;
    // A system class carries no library in the stream, so the object's library must be empty; for
    // other classes the two library names must be equal.
    return declared.Kind == BinaryKind::SystemClass ? object.Class->Library.empty()
                                                    : object.Class->Library == declared.Library;
}

// ---------------------------------------------------------------------------------------------- writer

class Writer {
public:
    // The queue holds plain pointers into the caller's tree, so the tree must stay unchanged until
    // this returns. The output buffer is moved out at the end, so a Writer serves for one run.
    std::vector<std::uint8_t> Run(const BinaryObject& root) {
        Byte(Record::SerializedStreamHeader);
        Int32(1);   // root id
        Int32(-1);  // header id
        Int32(1);   // major version
        Int32(0);   // minor version
        // Has to be the first call of NextId: it yields 1, the root id already written into the
        // header.
        const std::int32_t rootId = NextId();
        _queue.emplace_back(rootId, &root);
        while (!_queue.empty()) {
            // Copies the entry before it is popped, because the reference returned by front would
            // dangle afterwards. Writing the item may also append new entries.
            auto [id, item] = _queue.front();
            _queue.pop_front();
            if (const auto* const* object = std::get_if<const BinaryObject*>(&item))
                WriteObject(**object, id);
            else
                WriteArray(*std::get<const BinaryArray*>(item), id);
        }
        Byte(Record::MessageEnd);
        return std::move(_out);
    }

private:
    using Pending = std::variant<const BinaryObject*, const BinaryArray*>;

    // One counter serves objects, arrays, strings and libraries, so no id is given out twice in a
    // stream. It starts at 1, which leaves out 0, the id that the reader refuses.
    std::int32_t NextId() {
        if (_nextId == std::numeric_limits<std::int32_t>::max()) throw BinaryStreamError("too many objects");
        return _nextId++;
    }

    void Byte(std::uint8_t value) { _out.push_back(value); }
    void Byte(Record record) { Byte(static_cast<std::uint8_t>(record)); }
    void Int32(std::int32_t value) {
        // The conversion to unsigned makes the shifts well defined for negative values. Lowest
        // byte first, 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) _out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    void Count(std::size_t count) {
        // Counts are signed 32-bit numbers in the stream, so a larger size would come out negative
        // when read.
        if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw BinaryStreamError("count too large");
        Int32(static_cast<std::int32_t>(count));
    }
    void String(std::string_view text) {
        if (!IsValidUtf8(text)) throw BinaryStreamError("text is not valid UTF-8");
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw BinaryStreamError("text too long");
        auto length = static_cast<std::uint32_t>(text.size());
        // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
        // AC 02. The test stands at the end so that an empty text still writes its single 00 byte.
        do {
            std::uint8_t part = length & 0x7Fu;
            length >>= 7;
            if (length != 0) part |= 0x80u;
            _out.push_back(part);
        } while (length != 0);
        _out.insert(_out.end(), text.begin(), text.end());
    }

    // Returns the id of a library and emits its record on first use. The record goes straight into
    // the output, so this must not be called in the middle of another record.
    std::int32_t Library(const std::string& name) {
        if (name.empty()) throw BinaryStreamError("a class type needs a library name");
        if (const auto found = _libraries.find(name); found != _libraries.end()) return found->second;
        const std::int32_t id = NextId();
        _libraries.emplace(name, id);
        Byte(Record::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }

    // Library records must precede the records that name them.
    void DeclareLibraries(const BinaryClass& cls) {
        // An empty library marks a system class, which has no library record.
        if (!cls.Library.empty()) Library(cls.Library);
        // Covers each member type that TypeInfo later looks up in _libraries, so those lookups
        // find an entry. A name that was declared earlier adds nothing to the stream.
        for (const BinaryMember& member : cls.Members)
            if (member.Type.Kind == BinaryKind::Class) Library(member.Type.Library);
    }

    void TypeInfo(const BinaryType& type) {
        switch (type.Kind) {
            case BinaryKind::Primitive:
            case BinaryKind::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(type.Primitive));
                break;
            case BinaryKind::SystemClass:
                String(type.ClassName);
                break;
            case BinaryKind::Class:
                String(type.ClassName);
                // Uses a lookup that cannot emit a record, because the class record is already
                // half written at this point.
                Int32(_libraries.at(type.Library));
                break;
            case BinaryKind::String:
            case BinaryKind::StringArray:
                break;
            default:
                throw BinaryStreamError("member type not supported");
        }
    }

    // Writes the full class description for the first object of a class and a short record for
    // later ones. If the first has id 1, a later object with id 5 is written as record 1, id 5,
    // metadata id 1, followed directly by its values.
    void WriteObject(const BinaryObject& object, std::int32_t id) {
        if (!object.Class) throw BinaryStreamError("object without class");
        const BinaryClass& cls = *object.Class;
        if (object.Members.size() != cls.Members.size())
            throw BinaryStreamError("object of " + cls.Name + " has the wrong number of members");
        // The library is part of the key, so classes of the same name in two libraries get
        // separate metadata.
        const std::string key = cls.Name + '\n' + cls.Library;
        if (const auto found = _metadata.find(key); found != _metadata.end()) {
            // The short record leaves out the member list, so values of another layout would be
            // read under the wrong types. A differing value-type flag is refused as well, since
            // the reader ties one form, inline or referenced, to each class.
            if (!found->second.second->SameLayout(cls) || found->second.second->IsValueType != cls.IsValueType)
                throw BinaryStreamError("two different layouts of class " + cls.Name);
            Byte(Record::ClassWithId);
            Int32(id);
            Int32(found->second.first);
        } else {
            // Has to stand before the record byte: library records go in front of the class record
            // that names them, also when the object is written inside a member slot.
            DeclareLibraries(cls);
            // Registered before the member values are written, so an inline object of the same
            // class further down already uses the short form. The stored class pointer belongs to
            // the caller's tree.
            _metadata.emplace(key, std::make_pair(id, &cls));
            Byte(cls.Library.empty() ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
            Int32(id);
            String(cls.Name);
            Count(cls.Members.size());
            // Names, kinds and type details go out as three separate runs over the members, which
            // is the order in which ReadClass takes them in.
            for (const BinaryMember& member : cls.Members) String(member.Name);
            for (const BinaryMember& member : cls.Members) Byte(static_cast<std::uint8_t>(member.Type.Kind));
            for (const BinaryMember& member : cls.Members) TypeInfo(member.Type);
            if (!cls.Library.empty()) Int32(_libraries.at(cls.Library));
        }
        for (std::size_t i = 0; i < cls.Members.size(); ++i) MemberValue(cls.Members[i], object.Members[i]);
    }

    // The value has to hold exactly the declared alternative: there is no conversion between Int32
    // and Single, and a null value ends in the exception. A float is written by its bit pattern,
    // so it comes back bit for bit.
    void Primitive(BinaryPrimitive primitive, const BinaryValue& value, const std::string& what) {
        switch (primitive) {
            case BinaryPrimitive::Boolean:
                if (const bool* b = std::get_if<bool>(&value)) return Byte(*b ? 1 : 0);
                break;
            case BinaryPrimitive::Int32:
                if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return Int32(*i);
                break;
            case BinaryPrimitive::Single:
                if (const float* f = std::get_if<float>(&value)) return Int32(std::bit_cast<std::int32_t>(*f));
                break;
        }
        throw BinaryStreamError(what + ": value does not match its primitive type");
    }

    void Null() { Byte(Record::ObjectNull); }

    // Every string gets a fresh id and its full text, even when the same text occurred before.
    void ObjectString(const std::string& text) {
        Byte(Record::BinaryObjectString);
        Int32(NextId());
        String(text);
    }

    // Hands out the id now and writes the item later, so the reference comes before its target in
    // the stream. Each item is owned by a single unique_ptr and is therefore queued once, which
    // suits the reader's rule of one reference per object.
    void Reference(Pending item) {
        const std::int32_t id = NextId();
        Byte(Record::MemberReference);
        Int32(id);
        _queue.emplace_back(id, item);
    }

    void MemberValue(const BinaryMember& member, const BinaryValue& value) {
        const BinaryType& type = member.Type;
        // Primitives carry no record byte and cannot be null, so they are dealt with before the
        // null test.
        if (type.Kind == BinaryKind::Primitive) return Primitive(type.Primitive, value, member.Name);
        // Null means the empty alternative of the variant. A slot that holds an empty unique_ptr
        // is not taken as null; it fails the checks below and throws.
        if (std::holds_alternative<std::monostate>(value)) return Null();
        if (type.Kind == BinaryKind::String) {
            if (const auto* text = std::get_if<std::string>(&value)) return ObjectString(*text);
        } else if (const auto* array = std::get_if<std::unique_ptr<BinaryArray>>(&value)) {
            if (*array && (IsArrayKind(type.Kind) || IsClassKind(type.Kind)) && ArrayMatches(type, **array))
                return Reference(array->get());
        } else if (const auto* object = std::get_if<std::unique_ptr<BinaryObject>>(&value)) {
            if (*object && ObjectMatches(type, **object)) return ObjectValue(**object);
        }
        throw BinaryStreamError(member.Name + ": value does not match its declared type");
    }

    // A value type is written in place and may recurse through its own members; any other object
    // leaves only a reference here. Callers have already run ObjectMatches, so Class is not null.
    void ObjectValue(const BinaryObject& object) {
        if (object.Class->IsValueType)
            WriteObject(object, NextId());
        else
            Reference(&object);
    }

    // Picks the shortest form: one byte for a single null, two bytes for 2 to 255, five bytes from
    // 256 on. A run of 300 is written as code 14 followed by 2C 01 00 00. Callers pass at least 1.
    void Nulls(std::size_t count) {
        if (count == 1) {
            Null();
        } else if (count < 256) {
            Byte(Record::ObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(count));
        } else {
            Byte(Record::ObjectNullMultiple);
            Count(count);
        }
    }

    void WriteArray(const BinaryArray& array, std::int32_t id) {
        const BinaryType& element = array.ElementType;
        const auto& items = array.Items;
        if (element.Kind == BinaryKind::Primitive) {
            Byte(Record::ArraySinglePrimitive);
            Int32(id);
            Count(items.size());
            Byte(static_cast<std::uint8_t>(element.Primitive));
            // The elements are packed without record bytes, so the reader depends on the count and
            // the type code alone.
            for (const BinaryValue& item : items) Primitive(element.Primitive, item, "array element");
            return;
        }
        if (element.Kind == BinaryKind::String) {
            Byte(Record::ArraySingleString);
            Int32(id);
            Count(items.size());
        } else if (IsClassKind(element.Kind)) {
            // Emitted before the array record begins, since TypeInfo then only looks up the id.
            if (element.Kind == BinaryKind::Class) Library(element.Library);
            Byte(Record::BinaryArray);
            Int32(id);
            Byte(BinaryArraySingle);
            Int32(1);  // rank
            Count(items.size());
            Byte(static_cast<std::uint8_t>(element.Kind));
            TypeInfo(element);
        } else {
            throw BinaryStreamError("array element type not supported");
        }
        for (std::size_t i = 0; i < items.size();) {
            if (std::holds_alternative<std::monostate>(items[i])) {
                // Gathers neighbouring nulls into one record. For null, null, "a" the run is 2, i
                // moves to 2, and the string is written on the next pass.
                std::size_t run = 1;
                while (i + run < items.size() && std::holds_alternative<std::monostate>(items[i + run])) ++run;
                Nulls(run);
                i += run;
                continue;
            }
            if (element.Kind == BinaryKind::String) {
                const auto* text = std::get_if<std::string>(&items[i]);
                if (!text) throw BinaryStreamError("string array holds a value that is not a string");
                ObjectString(*text);
            } else {
                const auto* object = std::get_if<std::unique_ptr<BinaryObject>>(&items[i]);
                if (!object || !*object || !ObjectMatches(element, **object))
                    throw BinaryStreamError("array of " + element.ClassName + " holds another value");
                // Elements follow the same rule as members: value types in place, other objects by
                // reference.
                ObjectValue(**object);
            }
            ++i;
        }
    }

    std::vector<std::uint8_t> _out;
    std::int32_t _nextId = 1;
    std::deque<std::pair<std::int32_t, Pending>> _queue;
    // Library name to the id of its record.
    std::map<std::string, std::int32_t> _libraries;
    // Class key to the id of the first object of that class and the class it was written with.
    std::map<std::string, std::pair<std::int32_t, const BinaryClass*>> _metadata;
};

// ---------------------------------------------------------------------------------------------- reader

class Reader {
public:
    // The limits are copied but the bytes are only viewed, so the buffer has to stay alive during
    // Run.
    Reader(std::span<const std::uint8_t> bytes, const BinaryStreamLimits& limits)
        : _bytes(bytes), _limits(limits), _elementBudget(bytes.size()) {}

    // Reads the header and all records, then links the objects into one tree and returns its root.
    // Success requires that the bytes are used up and that everything at top level hangs below the
    // root exactly once.
    BinaryObject Run() {
        if (ReadByte() != static_cast<std::uint8_t>(Record::SerializedStreamHeader)) Fail("not a binary object stream");
        const std::int32_t rootId = ReadInt32();
        ReadInt32();  // header id
        const std::int32_t major = ReadInt32();
        const std::int32_t minor = ReadInt32();
        if (major != 1 || minor != 0) Fail("unsupported stream version");

        for (bool end = false; !end;) {
            // Taken before the record byte is consumed, so the error points at the record itself
            // and not at the byte after it.
            const std::size_t at = _pos;
            const auto record = static_cast<Record>(ReadByte());
            std::int32_t id = 0;
            switch (record) {
                case Record::BinaryLibrary: ReadLibrary(); break;
                case Record::ClassWithId:
                case Record::SystemClassWithMembersAndTypes:
                case Record::ClassWithMembersAndTypes: {
                    // Objects at this level are reached by reference, hence valueType is false;
                    // depth counting starts at 1.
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
        // A root id that names an array fails here too, since such an entry has no Object.
        if (root == _topLevel.end() || !root->second.Object) Fail("the root object is missing");
        std::unique_ptr<BinaryObject> result = std::move(root->second.Object);
        root->second.Taken = true;
        ResolveObject(*result, 0);
        // Objects outside the root's tree would otherwise vanish without notice.
        for (const auto& [id, entry] : _topLevel)
            if (!entry.Taken) Fail("object " + std::to_string(id) + " is not referenced");
        return std::move(*result);
    }

private:
    struct TopLevel {
        std::unique_ptr<BinaryObject> Object;
        std::unique_ptr<BinaryArray> Array;
        bool Taken = false;
    };
    struct Fixup {
        std::size_t Index;  // member or element index
        std::int32_t Id;
        BinaryType Declared;
    };

    [[noreturn]] void FailAt(std::size_t at, const std::string& message) const {
        throw BinaryStreamError("at byte " + std::to_string(at) + ": " + message);
    }
    [[noreturn]] void Fail(const std::string& message) const { FailAt(_pos, message); }

    std::size_t Left() const { return _bytes.size() - _pos; }

    // Every read goes through this check before it touches the bytes, which keeps _pos within the
    // span.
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
        // Built up byte by byte, so the result does not depend on the byte order or alignment
        // rules of the machine.
        for (int k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>(_bytes[_pos + k]) << (8 * k);
        _pos += 4;
        return static_cast<std::int32_t>(bits);
    }

    // A count that is non-negative and, with `minBytesEach` bytes per item, fits in the bytes left.
    std::size_t ReadCount(std::size_t minBytesEach, const char* what) {
        // A zero minBytesEach skips the size check; callers that pass it must bound the count in
        // another way, as ReadArray does with SpendElements.
        const std::int32_t count = ReadInt32();
        if (count < 0) Fail(std::string("negative ") + what);
        if (minBytesEach > 0 && static_cast<std::size_t>(count) > Left() / minBytesEach)
            Fail(std::string(what) + " larger than the data left");
        return static_cast<std::size_t>(count);
    }

    std::string ReadString() {
        std::uint32_t length = 0;
        for (int part = 0;; ++part) {
            if (part == 5) Fail("string length too long");
            const std::uint8_t byte = ReadByte();
            if (part == 4 && byte > 0x07) Fail("string length out of range");
            length |= static_cast<std::uint32_t>(byte & 0x7Fu) << (7 * part);
            if ((byte & 0x80u) == 0) break;
        }
        // Has to precede the construction of the string, which would otherwise read past the end
        // of the span.
        Need(length);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        if (!IsValidUtf8(text)) Fail("text is not valid UTF-8");
        _pos += length;
        return text;
    }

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

    // Library ids have their own table, so NewId's checks do not apply to them.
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
        while (record == Record::BinaryLibrary) {
            ReadLibrary();
            at = _pos;
            record = static_cast<Record>(ReadByte());
        }
        // The error is placed at the record that follows the libraries, because at was moved along
        // with each one.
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

    // A Boolean byte must be exactly 0 or 1. Int32 and Single both take four bytes, and a Single
    // is reinterpreted from its bits without conversion.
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

    void ReadTypeInfo(BinaryType& type) {
        switch (type.Kind) {
            case BinaryKind::Primitive:
            case BinaryKind::PrimitiveArray: type.Primitive = ReadPrimitiveType(); break;
            case BinaryKind::SystemClass: type.ClassName = ReadString(); break;
            case BinaryKind::Class:
                type.ClassName = ReadString();
                // Replaces the id by the library's name, so types can later be compared without
                // the id table. The library must have been read before this point.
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
        for (BinaryMember& member : cls->Members) member.Name = ReadString();
        for (BinaryMember& member : cls->Members) {
            const std::uint8_t kind = ReadByte();
            // Only the range is checked here, to make the cast meaningful. Kinds within the range
            // but without support are refused by ReadTypeInfo.
            if (kind > static_cast<std::uint8_t>(BinaryKind::PrimitiveArray))
                Fail("unknown member type " + std::to_string(kind));
            member.Type.Kind = static_cast<BinaryKind>(kind);
        }
        for (BinaryMember& member : cls->Members) ReadTypeInfo(member.Type);
        // The class's own library id comes last, after the type details of all members. A system
        // class has none, and its Library stays empty.
        if (record == Record::ClassWithMembersAndTypes) cls->Library = LibraryRef();
        return cls;
    }

    // An object record; inline objects (structs and enums written in place) are value types.
    std::unique_ptr<BinaryObject> ReadObject(Record record, int depth, bool valueType, std::int32_t& id) {
        if (depth > _limits.MaxDepth) Fail("objects nested too deeply");
        auto object = std::make_unique<BinaryObject>();
        id = ReadInt32();
        NewId(id);
        if (record == Record::ClassWithId) {
            const std::int32_t metadataId = ReadInt32();
            const auto found = _metadata.find(metadataId);
            if (found == _metadata.end()) Fail("unknown class metadata " + std::to_string(metadataId));
            if (found->second->IsValueType != valueType) Fail("class used both inline and by reference");
            // All objects of a class share one immutable description, so reusing metadata costs no
            // copy.
            object->Class = found->second;
        } else {
            object->Class = ReadClass(record, valueType);
            _metadata.emplace(id, object->Class);
        }
        const auto& members = object->Class->Members;
        object->Members.resize(members.size());
        std::vector<Fixup> fixups;
        for (std::size_t i = 0; i < members.size(); ++i)
            object->Members[i] = ReadMember(members[i].Type, depth, i, fixups);
        if (!fixups.empty()) _objectFixups.emplace(object.get(), std::move(fixups));
        return object;
    }

    std::unique_ptr<BinaryObject> ReadInlineObject(std::size_t at, Record record, const BinaryType& declared,
                                                   int depth) {
        std::int32_t id = 0;
        auto object = ReadObject(record, depth + 1, true, id);
        // The class is known only after the whole object has been read, so the check comes late
        // and uses the saved position for its message.
        if (!ObjectMatches(declared, *object))
            FailAt(at, "object of " + object->Class->Name + " where " + declared.ClassName + " is declared");
        return object;
    }

    BinaryValue ReadMember(const BinaryType& type, int depth, std::size_t index, std::vector<Fixup>& fixups) {
        if (type.Kind == BinaryKind::Primitive) return ReadPrimitive(type.Primitive);
        std::size_t at = 0;
        const Record record = ReadValueRecord(at);
        if (record == Record::ObjectNull) return std::monostate{};
        if (type.Kind == BinaryKind::String) {
            if (record != Record::BinaryObjectString) FailAt(at, "string member holds another record");
            // The string's id is registered only to detect reuse; the value itself goes directly
            // into the slot.
            NewId(ReadInt32());
            return ReadString();
        }
        if (record == Record::MemberReference) {
            fixups.push_back({index, ReadInt32(), type});
            return std::monostate{};
        }
        // Inline records are accepted for class types only. A member declared as an array can hold
        // null or a reference, and anything else ends in the failure below.
        if (IsClassKind(type.Kind) && IsClassRecord(record)) return ReadInlineObject(at, record, type, depth);
        FailAt(at, "unexpected record type " + std::to_string(static_cast<int>(record)) + " for a member");
    }

    void SpendElements(std::size_t count) {
        if (count > _elementBudget) Fail("too many array elements");
        // The budget is shared by all arrays of the stream. With 100 bytes, an array of 60
        // elements leaves 40, and a second one of 60 fails.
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
            // Booleans take 1 byte and the other types 4, so 10 bytes left allow 10 Booleans but
            // only 2 integers.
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
        // Must stand before the resize, since the length has not been compared with the bytes
        // left: elements covered by a null run take almost no space.
        SpendElements(length);
        array->Items.resize(length);
        std::vector<Fixup> fixups;
        for (std::size_t i = 0; i < length;) {
            std::size_t at = 0;
            const Record item = ReadValueRecord(at);
            if (const std::size_t nulls = NullRun(item, length - i); nulls > 0) {
                // The skipped slots already hold null from the resize, as null is the variant's
                // default alternative.
                i += nulls;
                continue;
            }
            if (array->ElementType.Kind == BinaryKind::String) {
                if (item != Record::BinaryObjectString) FailAt(at, "string array holds another record");
                NewId(ReadInt32());
                array->Items[i] = ReadString();
            } else if (item == Record::MemberReference) {
                // The index is stored instead of a pointer to the slot, and it is applied to the
                // same Items vector when the array is resolved.
                fixups.push_back({i, ReadInt32(), array->ElementType});
            } else if (IsClassRecord(item)) {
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
        if (depth > _limits.MaxDepth) Fail("objects nested too deeply");
        // Fills the slots before the loop below visits them, so that the walk also enters the
        // objects that were just moved in.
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
    // Ids of objects, arrays and strings seen so far, inline ones included.
    std::unordered_set<std::int32_t> _ids;
    std::unordered_map<std::int32_t, std::string> _libraries;
    // Class descriptions by the id of the object that introduced them, not by an id of their own.
    std::unordered_map<std::int32_t, std::shared_ptr<const BinaryClass>> _metadata;
    std::map<std::int32_t, TopLevel> _topLevel;
    // Pending references by the address of the object or array that holds them. Entries are
    // extracted as the walk from the root reaches their container.
    std::unordered_map<const void*, std::vector<Fixup>> _objectFixups;
    std::unordered_map<const void*, std::vector<Fixup>> _arrayFixups;
};

}  // namespace

std::vector<std::uint8_t> BinaryObjectStream::Write(const BinaryObject& root) {
    // The root is stored as a top-level record, and the reader takes those for reference types. A
    // root without a class passes this test and is refused in WriteObject.
    if (root.Class && root.Class->IsValueType) throw BinaryStreamError("the root must not be a value type");
    return Writer().Run(root);
}

BinaryObject BinaryObjectStream::Read(std::span<const std::uint8_t> bytes, const BinaryStreamLimits& limits) {
    return Reader(bytes, limits).Run();
}

}  // namespace tako
