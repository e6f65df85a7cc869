/*
 * Converts a record to and from a binary object stream by way of a tree of BinaryObject nodes.
 * Both directions share one set of class descriptions: ToBytes attaches them to the nodes it
 * builds, and FromBytes compares them with the classes in the stream before it reads members by
 * index. A change to the record's fields therefore has to be made in the Record description, in
 * the value list of ToBytes and in the indexes of FromBytes together. Errors of the stream and of
 * the tables come out as SaveFormatError.
 */
#include "save/SavedDataBinary.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/io/BinaryObjectStream.h"
#include "save/SaveFormatError.h"

namespace tako::Ostrel::SceneManagement {

namespace {

// Becomes part of the written class names, so with another text here, files written earlier would
// no longer match on reading.
const std::string SystemSuffix = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string Namespace = "Ostrel.SceneManagement.";

using ClassPtr = std::shared_ptr<const BinaryClass>;

// valueType is set for the enumeration and the vector, the two classes that are stored inline in
// their owner.
ClassPtr MakeClass(std::string name, std::string library, std::vector<BinaryMember> members, bool valueType = false) {
    return std::make_shared<const BinaryClass>(
        BinaryClass{std::move(name), std::move(library), std::move(members), valueType});
}

// One list class and the table class around it, per value type.
struct TableLayout {
    ClassPtr Table;
    ClassPtr ValueList;
    // Kept beside the class because the array node gets an element type of its own when a list is
    // written.
    BinaryType ValueItems;  // element type of the value list's _items
};

// The constructor fills the members in order of dependency: KeyList before the first Table call,
// Vec3 before the vector table, Record last. Each step reads names from the classes made before
// it, so moving one up would dereference a null pointer.
struct Layout {
    ClassPtr Record;
    ClassPtr PersistenceType;
    ClassPtr Vec3;
    ClassPtr KeyList;
    TableLayout Int, Float, Bool, String, Vector3;

    // The element type goes into the class name as its generic argument, so a list of integers and
    // a list of strings are different classes. The empty library name goes with the SystemClass
    // types by which the tables refer to their lists.
    static ClassPtr List(const std::string& elementQualifiedName, BinaryType items) {
        return MakeClass("System.Collections.Generic.List`1[[" + elementQualifiedName + "]]", "",
                         {{"_items", std::move(items)},
                          {"_size", BinaryType::Of(BinaryPrimitive::Int32)},
                          {"_version", BinaryType::Of(BinaryPrimitive::Int32)}});
    }

    // listItems describes the _items array as a whole, elementType a single item of it: for
    // vectors these are "tako.Vec3[]" and "tako.Vec3".
    TableLayout Table(const char* name, const std::string& elementQualifiedName, BinaryType listItems,
                      BinaryType elementType) {
        TableLayout table;
        table.ValueList = List(elementQualifiedName, std::move(listItems));
        table.Table = MakeClass(Namespace + name, SavedDataBinary::Library,
                                {{"_keys", BinaryType::SystemClass(KeyList->Name)},
                                 {"_values", BinaryType::SystemClass(table.ValueList->Name)}});
        table.ValueItems = std::move(elementType);
        return table;
    }

    Layout() {
        const std::string library = SavedDataBinary::Library;
        PersistenceType = MakeClass(Namespace + "SavedData+PersistenceType", library,
                                    {{"value__", BinaryType::Of(BinaryPrimitive::Int32)}}, true);
        Vec3 = MakeClass("tako.Vec3", library,
                         {{"x", BinaryType::Of(BinaryPrimitive::Single)},
                          {"y", BinaryType::Of(BinaryPrimitive::Single)},
                          {"z", BinaryType::Of(BinaryPrimitive::Single)}},
                         true);
        KeyList = List("System.String" + SystemSuffix, BinaryType::StringArray());
        Int = Table("CustomSerializableIntDictionary", "System.Int32" + SystemSuffix,
                    BinaryType::ArrayOf(BinaryPrimitive::Int32), BinaryType::Of(BinaryPrimitive::Int32));
        Float = Table("CustomSerializableFloatDictionary", "System.Single" + SystemSuffix,
                      BinaryType::ArrayOf(BinaryPrimitive::Single), BinaryType::Of(BinaryPrimitive::Single));
        Bool = Table("CustomSerializableBoolDictionary", "System.Boolean" + SystemSuffix,
                     BinaryType::ArrayOf(BinaryPrimitive::Boolean), BinaryType::Of(BinaryPrimitive::Boolean));
        String = Table("CustomSerializableStringDictionary", "System.String" + SystemSuffix, BinaryType::StringArray(),
                       BinaryType::String());
        // Vectors are qualified with this program's library instead of the system suffix, because
        // their class is not a system class.
        Vector3 = Table("CustomSerializableVector3Dictionary", Vec3->Name + ", " + library,
                        BinaryType::Class(Vec3->Name + "[]", library), BinaryType::Class(Vec3->Name, library));
        auto table = [&](const TableLayout& t) { return BinaryType::Class(t.Table->Name, library); };
        Record = MakeClass(Namespace + "SavedData", library,
                           {{"Id", BinaryType::String()},
                            {"PersistType", BinaryType::Class(PersistenceType->Name, library)},
                            {"IntegerDictionary", table(Int)},
                            {"FloatDictionary", table(Float)},
                            {"BooleanDictionary", table(Bool)},
                            {"StringDictionary", table(String)},
                            {"Vector3Dictionary", table(Vector3)}});
    }
};

// Built on the first call and shared by reference from then on. The constructor reads the two name
// strings at the top, so the first call must come after this file's static objects are
// initialised.
const Layout& Classes() {
    static const Layout layout;
    return layout;
}

// ------------------------------------------------------------------------------------------------- write

template <class... Args>
std::vector<BinaryValue> Values(Args&&... args) {
    // The values can hold unique_ptr nodes and so cannot be copied out of an initializer list;
    // they are emplaced one by one, in argument order.
    std::vector<BinaryValue> values;
    values.reserve(sizeof...(args));
    (values.emplace_back(std::forward<Args>(args)), ...);
    return values;
}

// Members are matched to the class by position alone, so their order must be that of the member
// list in cls.
std::unique_ptr<BinaryObject> Object(const ClassPtr& cls, std::vector<BinaryValue> members) {
    auto object = std::make_unique<BinaryObject>();
    object->Class = cls;
    object->Members = std::move(members);
    return object;
}

// One overload per element type lets List convert any table's items with the same call. A vector
// becomes an object node, the others stay plain values.
BinaryValue ToValue(std::int32_t value) { return value; }
BinaryValue ToValue(float value) { return value; }
BinaryValue ToValue(bool value) { return value; }
BinaryValue ToValue(const std::string& value) { return value; }
BinaryValue ToValue(const Vec3& value) { return Object(Classes().Vec3, Values(value.x, value.y, value.z)); }

template <class Item>
std::unique_ptr<BinaryObject> List(const ClassPtr& cls, const BinaryType& elementType, const std::vector<Item>& items) {
    auto array = std::make_unique<BinaryArray>();
    array->ElementType = elementType;
    array->Items.reserve(items.size());
    // A vector<bool> may hand out a proxy instead of a bool; the cast gives the real element type,
    // so that the intended ToValue overload is chosen.
    for (const auto& item : items) array->Items.push_back(ToValue(static_cast<Item>(item)));
    const auto size = static_cast<std::int32_t>(items.size());
    // _version counts changes; a list filled entry by entry has one per entry.
    return Object(cls, Values(std::move(array), size, size));
}

template <class Table>
BinaryValue TableValue(const TableLayout& layout, const Table& table) {
    return Object(layout.Table, Values(List(Classes().KeyList, BinaryType::String(), table.GetKeys()),
                                       List(layout.ValueList, layout.ValueItems, table.GetValues())));
}

// -------------------------------------------------------------------------------------------------- read

const BinaryObject& ExpectObject(const BinaryValue& value, const ClassPtr& cls, const std::string& where) {
    const auto* object = std::get_if<std::unique_ptr<BinaryObject>>(&value);
    // A value can hold an object pointer that is null, hence the second test.
    if (!object || !*object) throw SaveFormatError(where + " is missing");
    // Callers index Members without further checks, so this comparison has to come before any
    // member is read.
    if (!(*object)->Class->SameLayout(*cls)) throw SaveFormatError(where + " is not a " + cls->Name);
    return **object;
}

template <class T>
T ExpectValue(const BinaryValue& value, const std::string& where) {
    // The type must match exactly, without conversion: an Int32 where a float is expected is an
    // error.
    const T* result = std::get_if<T>(&value);
    if (!result) throw SaveFormatError(where + " has the wrong type");
    return *result;
}

template <class T>
T ItemValue(const BinaryValue& value, const std::string& where) {
    // A vector is the one element type stored as an object; its members are read in the x, y, z
    // order of the class description.
    if constexpr (std::is_same_v<T, Vec3>) {
        const BinaryObject& object = ExpectObject(value, Classes().Vec3, where);
        return {ExpectValue<float>(object.Members[0], where), ExpectValue<float>(object.Members[1], where),
                ExpectValue<float>(object.Members[2], where)};
    } else {
        return ExpectValue<T>(value, where);
    }
}

// The first _size items of a list's _items array.
template <class T>
std::vector<T> ListItems(const BinaryValue& value, const ClassPtr& cls, const std::string& where) {
    const BinaryObject& list = ExpectObject(value, cls, where);
    const auto* array = std::get_if<std::unique_ptr<BinaryArray>>(&list.Members[0]);
    if (!array || !*array) throw SaveFormatError(where + "._items is missing");
    const std::int32_t size = ExpectValue<std::int32_t>(list.Members[1], where + "._size");
    const auto& items = (*array)->Items;
    // The array may be longer than the list: with _size 3 and four items, the fourth is ignored.
    // The sign is tested first because -1 cast to size_t would be a huge number. Only after this
    // check may reserve and the loop use the size.
    if (size < 0 || static_cast<std::size_t>(size) > items.size()) throw SaveFormatError(where + "._size is out of range");
    std::vector<T> result;
    result.reserve(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i)
        result.push_back(ItemValue<T>(items[i], where + "._items[" + std::to_string(i) + "]"));
    return result;
}

template <class Table>
void ReadTable(const BinaryValue& value, const TableLayout& layout, Table& table, const std::string& where) {
    const BinaryObject& object = ExpectObject(value, layout.Table, where);
    auto keys = ListItems<std::string>(object.Members[0], Classes().KeyList, where + "._keys");
    auto values = ListItems<typename Table::ValueType>(object.Members[1], layout.ValueList, where + "._values");
    // Assign reports lists of different length or a repeated key as invalid_argument. Turned into
    // SaveFormatError, it makes the file loader treat the file as damaged and set it aside.
    try {
        table.Assign(std::move(keys), std::move(values));
    } catch (const std::invalid_argument& e) {
        throw SaveFormatError(where + ": " + e.what());
    }
}

}  // namespace

std::vector<std::uint8_t> SavedDataBinary::ToBytes(const SavedData& data) {
    const Layout& classes = Classes();
    const auto root = Object(
        classes.Record,
        Values(data.Id, Object(classes.PersistenceType, Values(static_cast<std::int32_t>(data.PersistType))),
               TableValue(classes.Int, data.IntegerDictionary), TableValue(classes.Float, data.FloatDictionary),
               TableValue(classes.Bool, data.BooleanDictionary), TableValue(classes.String, data.StringDictionary),
               TableValue(classes.Vector3, data.Vector3Dictionary)));
    try {
        return BinaryObjectStream::Write(*root);
    } catch (const BinaryStreamError& e) {
        throw SaveFormatError(e.what());
    }
}

SavedData SavedDataBinary::FromBytes(std::span<const std::uint8_t> bytes) {
    BinaryObject root;
    try {
        root = BinaryObjectStream::Read(bytes);
    } catch (const BinaryStreamError& e) {
        throw SaveFormatError(e.what());
    }
    const Layout& classes = Classes();
    // The root is an object, not a value, so ExpectObject cannot take it and the check is made
    // here. It also covers the member indexes 0 to 6 used below.
    if (!root.Class->SameLayout(*classes.Record)) throw SaveFormatError("the stream does not hold a saved record");
    SavedData data(ExpectValue<std::string>(root.Members[0], "Id"));
    // The id becomes the map key and the file name, so a record without one has no place to go.
    if (data.Id.empty()) throw SaveFormatError("the record has no id");
    const BinaryObject& type = ExpectObject(root.Members[1], classes.PersistenceType, "PersistType");
    // A number outside the enumeration, such as 7, is kept. IsWritten is then false, so the record
    // is loaded but SaveAllToBinary and SaveAllAsJson pass it over.
    data.PersistType = static_cast<SavedData::PersistenceType>(ExpectValue<std::int32_t>(type.Members[0], "PersistType"));
    ReadTable(root.Members[2], classes.Int, data.IntegerDictionary, "IntegerDictionary");
    ReadTable(root.Members[3], classes.Float, data.FloatDictionary, "FloatDictionary");
    ReadTable(root.Members[4], classes.Bool, data.BooleanDictionary, "BooleanDictionary");
    ReadTable(root.Members[5], classes.String, data.StringDictionary, "StringDictionary");
    ReadTable(root.Members[6], classes.Vector3, data.Vector3Dictionary, "Vector3Dictionary");
    return data;
}

}  // namespace tako::Ostrel::SceneManagement
