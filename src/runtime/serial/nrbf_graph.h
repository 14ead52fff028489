#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// An object graph in the .NET binary remoting format (MS-NRBF), as far as plain serializable
// classes, single-dimension arrays and strings go. Object ids of a stream are not kept: objects
// are addressed by their index here and the writer numbers them the way the standard writer does.

enum class NrbfPrimitive : uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
    Null = 17, String = 18,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4,
    ObjectArray = 5, StringArray = 6, PrimitiveArray = 7,
};

// The declared type of a member or of an array's elements.
struct NrbfType {
    NrbfBinaryType kind = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::Null;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string library;                            // Class: the library's name

    static NrbfType Primitive(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfType SystemClass(std::string name) { return {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, std::move(name), {}}; }
    static NrbfType Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::Null, std::move(name), std::move(library)};
    }
    bool operator==(const NrbfType&) const = default;
};

// A member or element value: null, a primitive (its bits; the type says which), or another object.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    uint64_t bits = 0;
    int32_t object = -1;  // Reference: index into NrbfGraph::objects

    static NrbfValue Null() { return {}; }
    static NrbfValue Reference(int32_t index) { return {Kind::Reference, 0, index}; }
    static NrbfValue Int32(int32_t v) { return {Kind::Primitive, static_cast<uint32_t>(v), -1}; }
    static NrbfValue Single(float v) { return {Kind::Primitive, std::bit_cast<uint32_t>(v), -1}; }
    static NrbfValue Boolean(bool v) { return {Kind::Primitive, v ? 1u : 0u, -1}; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    float AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
    bool AsBoolean() const { return bits != 0; }
    bool operator==(const NrbfValue&) const = default;
};

struct NrbfClass {
    std::string name;
    std::string library;  // empty: a class of the system library
    std::vector<std::string> memberNames;
    std::vector<NrbfType> memberTypes;
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    int32_t classIndex = -1;   // Class: index into NrbfGraph::classes
    NrbfType elementType;      // Array
    std::vector<NrbfValue> values;  // Class: one per member; Array: the elements
    std::string text;          // String
};

class NrbfGraph {
public:
    std::vector<NrbfClass> classes;
    std::vector<NrbfObject> objects;
    int32_t root = -1;

    const NrbfObject* Object(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < objects.size() ? &objects[static_cast<size_t>(index)] : nullptr;
    }
    const NrbfObject* Target(const NrbfValue& v) const {
        return v.kind == NrbfValue::Kind::Reference ? Object(v.object) : nullptr;
    }
    // The class of a class object, or nullptr.
    const NrbfClass* ClassOf(const NrbfObject& object) const;

    int32_t AddClass(NrbfClass c);
    int32_t AddObject(NrbfObject o);
};

// Byte size of a fixed-size primitive; 0 for those without one (Char, Decimal, Null, String).
size_t NrbfPrimitiveSize(NrbfPrimitive p);

}  // namespace rt
