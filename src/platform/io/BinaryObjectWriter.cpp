// The binary object stream's writer: header, library records, the root, then every referenced object
// breadth-first.
#include <bit>
#include <deque>
#include <limits>
#include <map>
#include <string_view>
#include <utility>

#include "platform/io/BinaryObjectStream.h"
#include "platform/io/BinaryStreamRecords.h"
#include "platform/io/Utf8.h"

namespace tako {

namespace {

using namespace binary_stream;

class Writer {
public:
    std::vector<std::uint8_t> Run(const BinaryObject& root) {
        Byte(Record::SerializedStreamHeader);
        Int32(1);   // root id
        Int32(-1);  // header id
        Int32(1);   // major version
        Int32(0);   // minor version
        const std::int32_t rootId = NextId();
        _queue.emplace_back(rootId, &root);
        while (!_queue.empty()) {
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

    std::int32_t NextId() {
        if (_nextId == std::numeric_limits<std::int32_t>::max()) throw BinaryStreamError("too many objects");
        return _nextId++;
    }

    void Byte(std::uint8_t value) { _out.push_back(value); }
    void Byte(Record record) { Byte(static_cast<std::uint8_t>(record)); }
    void Int32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) _out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    void Count(std::size_t count) {
        if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw BinaryStreamError("count too large");
        Int32(static_cast<std::int32_t>(count));
    }
    void String(std::string_view text) {
        if (!IsValidUtf8(text)) throw BinaryStreamError("text is not valid UTF-8");
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw BinaryStreamError("text too long");
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t part = length & 0x7Fu;
            length >>= 7;
            if (length != 0) part |= 0x80u;
            _out.push_back(part);
        } while (length != 0);
        _out.insert(_out.end(), text.begin(), text.end());
    }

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
        if (!cls.Library.empty()) Library(cls.Library);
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
                Int32(_libraries.at(type.Library));
                break;
            case BinaryKind::String:
            case BinaryKind::StringArray:
                break;
            default:
                throw BinaryStreamError("member type not supported");
        }
    }

    void WriteObject(const BinaryObject& object, std::int32_t id) {
        if (!object.Class) throw BinaryStreamError("object without class");
        const BinaryClass& cls = *object.Class;
        if (object.Members.size() != cls.Members.size())
            throw BinaryStreamError("object of " + cls.Name + " has the wrong number of members");
        const std::string key = cls.Name + '\n' + cls.Library;
        if (const auto found = _metadata.find(key); found != _metadata.end()) {
            if (!found->second.second->SameLayout(cls) || found->second.second->IsValueType != cls.IsValueType)
                throw BinaryStreamError("two different layouts of class " + cls.Name);
            Byte(Record::ClassWithId);
            Int32(id);
            Int32(found->second.first);
        } else {
            DeclareLibraries(cls);
            _metadata.emplace(key, std::make_pair(id, &cls));
            Byte(cls.Library.empty() ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
            Int32(id);
            String(cls.Name);
            Count(cls.Members.size());
            for (const BinaryMember& member : cls.Members) String(member.Name);
            for (const BinaryMember& member : cls.Members) Byte(static_cast<std::uint8_t>(member.Type.Kind));
            for (const BinaryMember& member : cls.Members) TypeInfo(member.Type);
            if (!cls.Library.empty()) Int32(_libraries.at(cls.Library));
        }
        for (std::size_t i = 0; i < cls.Members.size(); ++i) MemberValue(cls.Members[i], object.Members[i]);
    }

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

    void ObjectString(const std::string& text) {
        Byte(Record::BinaryObjectString);
        Int32(NextId());
        String(text);
    }

    void Reference(Pending item) {
        const std::int32_t id = NextId();
        Byte(Record::MemberReference);
        Int32(id);
        _queue.emplace_back(id, item);
    }

    void MemberValue(const BinaryMember& member, const BinaryValue& value) {
        const BinaryType& type = member.Type;
        if (type.Kind == BinaryKind::Primitive) return Primitive(type.Primitive, value, member.Name);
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

    void ObjectValue(const BinaryObject& object) {
        if (object.Class->IsValueType)
            WriteObject(object, NextId());
        else
            Reference(&object);
    }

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
            for (const BinaryValue& item : items) Primitive(element.Primitive, item, "array element");
            return;
        }
        if (element.Kind == BinaryKind::String) {
            Byte(Record::ArraySingleString);
            Int32(id);
            Count(items.size());
        } else if (IsClassKind(element.Kind)) {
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
                ObjectValue(**object);
            }
            ++i;
        }
    }

    std::vector<std::uint8_t> _out;
    std::int32_t _nextId = 1;
    std::deque<std::pair<std::int32_t, Pending>> _queue;
    std::map<std::string, std::int32_t> _libraries;
    std::map<std::string, std::pair<std::int32_t, const BinaryClass*>> _metadata;
};

}  // namespace

std::vector<std::uint8_t> BinaryObjectStream::Write(const BinaryObject& root) {
    if (root.Class && root.Class->IsValueType) throw BinaryStreamError("the root must not be a value type");
    return Writer().Run(root);
}

}  // namespace tako
