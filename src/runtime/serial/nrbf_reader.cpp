/*
 * Turns the bytes of a stream into an NrbfGraph in one forward pass, followed by a step that links
 * the references. Read builds a Parser, whose Run checks the header and hands each top-level
 * record to a method that consumes it through the shared cursor m_pos. Objects enter the graph
 * through NewObject, which ties the stream's id to a graph index; references are parked as
 * negative placeholders until the end record. Errors at any depth throw Failure, which Read turns
 * into a message and an empty result, so a half-built graph never gets out.
 */
#include "runtime/serial/nrbf_reader.h"

#include <cstring>
#include <unordered_map>

namespace rt {
namespace {

// Records 9, 10, 13 and 14 stand in the place of values and are refused at top level; a string
// record is accepted in both places.
enum Record : uint8_t {
    SERIALIZED_STREAM_HEADER = 0,
    CLASS_WITH_ID = 1,
    SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4,
    CLASS_WITH_MEMBERS_AND_TYPES = 5,
    BINARY_OBJECT_STRING = 6,
    BINARY_ARRAY = 7,
    MEMBER_REFERENCE = 9,
    OBJECT_NULL = 10,
    MESSAGE_END = 11,
    BINARY_LIBRARY = 12,
    OBJECT_NULL_MULTIPLE_256 = 13,
    OBJECT_NULL_MULTIPLE = 14,
    ARRAY_SINGLE_PRIMITIVE = 15,
};

// Thrown by Fail and caught in Read, so the parsing methods can return plain values without
// passing errors along.
struct Failure {
    std::string message;
};

class Parser {
public:
    // A stream of 1,000 bytes gets a budget of 16 * 1,000 + 65,536 = 81,536 values.
    explicit Parser(std::span<const uint8_t> bytes)
        : m_bytes(bytes), m_budget(NrbfReader::VALUES_PER_BYTE * bytes.size() + NrbfReader::VALUES_ALLOWANCE) {}

    // Good for one call: it leaves the cursor behind the end record and moves the graph out.
    NrbfGraph Run() {
        if (Byte() != SERIALIZED_STREAM_HEADER) Fail("the stream does not start with a header record");
        const int32_t rootId = Int32();
        Int32();  // header id: unused by object graphs
        const int32_t major = Int32();
        const int32_t minor = Int32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            const size_t at = m_pos;
            const uint8_t record = Byte();
            if (record == MESSAGE_END) break;
            switch (record) {
                case BINARY_LIBRARY: Library(); break;
                case CLASS_WITH_ID:
                case SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES:
                case CLASS_WITH_MEMBERS_AND_TYPES: ClassRecord(record); break;
                case BINARY_ARRAY: BinaryArray(); break;
                case ARRAY_SINGLE_PRIMITIVE: PrimitiveArray(); break;
                case BINARY_OBJECT_STRING: StringRecord(); break;
                default: Fail("unsupported record type " + std::to_string(record) + " at offset " + std::to_string(at));
            }
        }
        ResolveReferences();
        // The header names the root before any object has been read, so its id can be turned into
        // an index only now.
        auto root = m_ids.find(rootId);
        if (root == m_ids.end()) Fail("the root object " + std::to_string(rootId) + " is missing");
        m_graph.root = root->second;
        return std::move(m_graph);
    }

private:
    [[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

    // Takes `n` values from the stream's budget.
    void Charge(size_t n, const char* what) {
        // Compared before subtracting, because the budget is unsigned and would wrap.
        if (n > m_budget)
            Fail(std::string(what) + " of " + std::to_string(n) + " values is more than a stream of " +
                 std::to_string(m_bytes.size()) + " bytes may hold");
        m_budget -= n;
    }

    void Need(size_t n) {
        // m_pos never passes the end, so this subtraction cannot wrap, and no sum with a large n
        // is needed.
        if (m_bytes.size() - m_pos < n) Fail("the stream ends early at offset " + std::to_string(m_pos));
    }
    uint8_t Byte() {
        Need(1);
        return m_bytes[m_pos++];
    }
    // Little-endian: the bytes 2C 01 give 0x2C | 0x01 << 8 = 300. Callers ask for at most 8 bytes,
    // and the bits above them stay zero.
    uint64_t Raw(size_t n) {
        Need(n);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t{m_bytes[m_pos + i]} << (8 * i);
        m_pos += n;
        return v;
    }
    int32_t Int32() { return static_cast<int32_t>(static_cast<uint32_t>(Raw(4))); }
    // Counts are signed in the stream; with negatives refused here, callers can cast to size_t
    // without getting a huge number.
    int32_t Count(const char* what) {
        const int32_t n = Int32();
        if (n < 0) Fail(std::string("negative ") + what);
        return n;
    }
    std::string String() {
        // Length as 7-bit groups, at most five bytes.
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // The bytes AC 02 give 0x2C + (2 << 7) = 300. The fifth byte lands at shift 28; if it
            // still has its high bit set, the next turn has shift 35 and fails.
            if (shift > 28) Fail("malformed string length at offset " + std::to_string(m_pos));
            const uint8_t b = Byte();
            length |= uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        if (length > 0x7FFFFFFFu) Fail("string length out of range");
        Need(length);
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        m_pos += length;
        return s;
    }

    int32_t NewObject(int32_t id, NrbfObject object) {
        // The index stored is the size before the push, which is the slot AddObject fills next, so
        // nothing may be added in between.
        if (!m_ids.emplace(id, static_cast<int32_t>(m_graph.objects.size())).second)
            Fail("object id " + std::to_string(id) + " is used twice");
        return m_graph.AddObject(std::move(object));
    }

    void Library() {
        const int32_t id = Int32();
        std::string name = String();
        if (!m_libraries.emplace(id, std::move(name)).second) Fail("library id " + std::to_string(id) + " is used twice");
    }
    // A library record has to come before its first use; unlike object references, library ids are
    // not resolved later.
    const std::string& LibraryName(int32_t id) {
        auto it = m_libraries.find(id);
        if (it == m_libraries.end()) Fail("unknown library id " + std::to_string(id));
        return it->second;
    }

    NrbfType TypeInfo(NrbfBinaryType kind) {
        NrbfType t;
        t.kind = kind;
        switch (kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                t.primitive = static_cast<NrbfPrimitive>(Byte());
                // Size 0 also covers bytes that match no enumerator, so a primitive type that gets
                // past here has a real width for Value to read.
                if (NrbfPrimitiveSize(t.primitive) == 0)
                    Fail("unsupported primitive type " + std::to_string(static_cast<int>(t.primitive)));
                break;
            case NrbfBinaryType::SystemClass: t.className = String(); break;
            case NrbfBinaryType::Class:
                t.className = String();
                t.library = LibraryName(Int32());
                break;
            case NrbfBinaryType::String:
            case NrbfBinaryType::Object:
            case NrbfBinaryType::ObjectArray:
            case NrbfBinaryType::StringArray: break;
            default: Fail("unknown member type " + std::to_string(static_cast<int>(kind)));
        }
        return t;
    }
    NrbfBinaryType BinaryType() {
        const uint8_t b = Byte();
        if (b > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray)) Fail("unknown member type " + std::to_string(b));
        return static_cast<NrbfBinaryType>(b);
    }

    // The first object of a class carries the names and types; a CLASS_WITH_ID record borrows them
    // from an earlier object. In both cases the values follow in the order of memberTypes.
    void ClassRecord(uint8_t record) {
        const int32_t id = Int32();
        int32_t classIndex;
        if (record == CLASS_WITH_ID) {
            const int32_t metadataId = Int32();
            auto it = m_ids.find(metadataId);
            // The metadata id is the id of an earlier object, not of a class; strings and arrays
            // are refused because they have no class index to lend.
            if (it == m_ids.end() || m_graph.objects[static_cast<size_t>(it->second)].kind != NrbfObject::Kind::Class)
                Fail("class record refers to unknown metadata " + std::to_string(metadataId));
            classIndex = m_graph.objects[static_cast<size_t>(it->second)].classIndex;
        } else {
            NrbfClass c;
            c.name = String();
            const int32_t memberCount = Count("member count");
            // Every member takes at least two bytes of metadata; a larger count cannot be real.
            Need(static_cast<size_t>(memberCount) * 2);
            c.memberNames.reserve(static_cast<size_t>(memberCount));
            for (int32_t i = 0; i < memberCount; ++i) c.memberNames.push_back(String());
            std::vector<NrbfBinaryType> kinds;
            kinds.reserve(static_cast<size_t>(memberCount));
            // All kind bytes come first and the details of the members that have any follow, so
            // this loop and the next cannot be merged.
            for (int32_t i = 0; i < memberCount; ++i) kinds.push_back(BinaryType());
            for (auto kind : kinds) c.memberTypes.push_back(TypeInfo(kind));
            if (record == CLASS_WITH_MEMBERS_AND_TYPES) {
                c.library = LibraryName(Int32());
                // An empty library marks a system class in NrbfClass, so this one would be taken
                // for the wrong sort.
                if (c.library.empty()) Fail("class " + c.name + " names an empty library");
            }
            classIndex = m_graph.AddClass(std::move(c));
        }
        NrbfObject object;
        object.kind = NrbfObject::Kind::Class;
        object.classIndex = classIndex;
        const auto& types = m_graph.classes[static_cast<size_t>(classIndex)].memberTypes;
        const size_t count = types.size();
        // A CLASS_WITH_ID record takes nine bytes before its values, however many members it asks
        // for, so each object is charged anew.
        Charge(count, "an object");
        object.values.reserve(count);
        // Registered before its members, so strings read inline get later indices and cannot take
        // this slot.
        const int32_t index = NewObject(id, std::move(object));
        for (size_t i = 0; i < count; ++i) {
            // Copy: a string member may add classes while it is read.
            const NrbfType type = m_graph.classes[static_cast<size_t>(classIndex)].memberTypes[i];
            NrbfValue v = Value(type);
            // Looked up again after Value returns, because an inline string appends to objects and
            // may move them.
            m_graph.objects[static_cast<size_t>(index)].values.push_back(v);
        }
    }

    void StringRecord() { ReadString(); }
    // Value links to the returned index at once; a top-level string is found later through its id.
    int32_t ReadString() {
        const int32_t id = Int32();
        NrbfObject s;
        s.kind = NrbfObject::Kind::String;
        s.text = String();
        return NewObject(id, std::move(s));
    }

    // One value of a member or array element of the given type.
    NrbfValue Value(const NrbfType& type) {
        // Primitives have no record byte in front. Their bits are zero-extended: an Int32 of -1 is
        // kept as 0xFFFFFFFF, which AsInt32 turns back into -1.
        if (type.kind == NrbfBinaryType::Primitive) {
            NrbfValue v;
            v.kind = NrbfValue::Kind::Primitive;
            v.bits = Raw(NrbfPrimitiveSize(type.primitive));
            return v;
        }
        const size_t at = m_pos;
        const uint8_t record = Byte();
        switch (record) {
            case OBJECT_NULL: return NrbfValue::Null();
            case MEMBER_REFERENCE: {
                const int32_t id = Int32();
                m_pending.push_back(id);
                // Place k in m_pending becomes -1 - k: the first reference is -1, the third -3.
                // Real indices start at 0, so the two cannot be confused.
                return NrbfValue::Reference(-1 - static_cast<int32_t>(m_pending.size() - 1));
            }
            case BINARY_OBJECT_STRING: return NrbfValue::Reference(ReadString());
            default:
                Fail("unsupported record type " + std::to_string(record) + " as a value at offset " + std::to_string(at));
        }
    }

    void ArrayElements(int32_t index, const NrbfType& type, int32_t length) {
        // Re-fetched every turn: reading a string element adds an object and may move the vector.
        auto values = [&]() -> std::vector<NrbfValue>& { return m_graph.objects[static_cast<size_t>(index)].values; };
        values().reserve(static_cast<size_t>(length));
        // The filled size is the counter, since one null run can fill many slots: with length 5
        // and two elements read, a run may cover at most 3.
        while (static_cast<int32_t>(values().size()) < length) {
            // Only a peek, as Value must read the byte itself. At the end of the input 0 matches
            // no run, and Value then reports the early end. BinaryArray admits class element types
            // only; a raw primitive byte could look like a run record.
            const uint8_t record = m_pos < m_bytes.size() ? m_bytes[m_pos] : 0;
            if (record == OBJECT_NULL_MULTIPLE_256 || record == OBJECT_NULL_MULTIPLE) {
                ++m_pos;
                const int32_t nulls = record == OBJECT_NULL_MULTIPLE_256 ? Byte() : Count("null count");
                if (nulls > length - static_cast<int32_t>(values().size())) Fail("null run past the end of an array");
                values().insert(values().end(), static_cast<size_t>(nulls), NrbfValue::Null());
                continue;
            }
            NrbfValue v = Value(type);
            values().push_back(v);
        }
    }

    // Both limits apply before the array is reserved. A length of 1 << 20 passes the first, but
    // the budget allows it only in a stream of at least (1,048,576 - 65,536) / 16 = 61,440 bytes.
    int32_t Length() {
        const int32_t length = Count("array length");
        if (length > NrbfReader::MAX_ARRAY_LENGTH) Fail("array of " + std::to_string(length) + " elements is too long");
        Charge(static_cast<size_t>(length), "an array");
        return length;
    }

    void BinaryArray() {
        const int32_t id = Int32();
        const uint8_t arrayType = Byte();
        if (arrayType != 0) Fail("unsupported array shape " + std::to_string(arrayType));
        const int32_t rank = Int32();
        if (rank != 1) Fail("unsupported array rank " + std::to_string(rank));
        const int32_t length = Length();
        NrbfObject array;
        array.kind = NrbfObject::Kind::Array;
        array.elementType = TypeInfo(BinaryType());
        if (array.elementType.kind != NrbfBinaryType::Class && array.elementType.kind != NrbfBinaryType::SystemClass)
            Fail("unsupported array element type " + std::to_string(static_cast<int>(array.elementType.kind)));
        // A copy, because the array is moved away next and ArrayElements holds the type by
        // reference while objects may move.
        const NrbfType type = array.elementType;
        const int32_t index = NewObject(id, std::move(array));
        ArrayElements(index, type, length);
    }

    void PrimitiveArray() {
        const int32_t id = Int32();
        const int32_t length = Length();
        NrbfObject array;
        array.kind = NrbfObject::Kind::Array;
        array.elementType = TypeInfo(NrbfBinaryType::Primitive);
        const size_t size = NrbfPrimitiveSize(array.elementType.primitive);
        // At most 8 * (1 << 20) bytes, so the product cannot overflow.
        Need(size * static_cast<size_t>(length));
        array.values.reserve(static_cast<size_t>(length));
        for (int32_t i = 0; i < length; ++i) array.values.push_back({NrbfValue::Kind::Primitive, Raw(size), -1});
        // Can be registered last, unlike in BinaryArray, because primitive elements add no objects
        // of their own.
        NewObject(id, std::move(array));
    }

    // References may point forward, so they are resolved once every object is known.
    void ResolveReferences() {
        for (auto& object : m_graph.objects) {
            for (auto& v : object.values) {
                // Inline strings already have a real index and are passed over. A placeholder of
                // -3 leads to m_pending[2].
                if (v.kind != NrbfValue::Kind::Reference || v.object >= 0) continue;
                const int32_t id = m_pending[static_cast<size_t>(-1 - v.object)];
                auto it = m_ids.find(id);
                if (it == m_ids.end()) Fail("reference to missing object " + std::to_string(id));
                v.object = it->second;
            }
        }
    }

    std::span<const uint8_t> m_bytes;
    size_t m_budget;
    size_t m_pos = 0;
    NrbfGraph m_graph;
    // Stream id to index in m_graph.objects. Libraries have their own map, so an object and a
    // library with the same number do not clash.
    std::unordered_map<int32_t, int32_t> m_ids;
    std::unordered_map<int32_t, std::string> m_libraries;
    std::vector<int32_t> m_pending;  // stream ids of unresolved references
};

}  // namespace

// Sets `error` only on failure; after a success it still holds what the caller put there.
std::optional<NrbfGraph> NrbfReader::Read(std::span<const uint8_t> bytes, std::string& error) {
    try {
        return Parser(bytes).Run();
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::bad_alloc&) {
        error = "the stream asks for more memory than there is";
    }
    return std::nullopt;
}

}  // namespace rt
