/*
 * Writes a graph breadth-first from its root. Write builds an Emitter, whose Run schedules the
 * root, writes the header and drains the queue, while Value schedules the arrays and class objects
 * it meets. An entry in m_ids turns nonzero once its object has an id, so shared and cyclic
 * references lead to a single written record, and objects the root does not reach are left out. A
 * graph that contradicts itself throws Failure; the partial output is then dropped and Write
 * returns empty.
 */
#include "runtime/serial/nrbf_writer.h"

#include <deque>
#include <unordered_map>

namespace rt {
namespace {

struct Failure {
    std::string message;
};

class Emitter {
public:
    explicit Emitter(const NrbfGraph& graph) : m_graph(graph), m_ids(graph.objects.size(), 0) {}

    std::vector<uint8_t> Run() {
        if (!m_graph.Object(m_graph.root)) Fail("the graph has no root object");
        m_out.reserve(256 + m_graph.objects.size() * 24);
        // Scheduled before the header is written, because the header holds the root's id; being
        // the first, it is 1.
        const int32_t rootId = Schedule(m_graph.root);
        Byte(0);
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        while (!m_queue.empty()) {
            const int32_t index = m_queue.front();
            m_queue.pop_front();
            WriteObject(index);
        }
        Byte(11);
        return std::move(m_out);
    }

private:
    [[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

    void Byte(uint8_t b) { m_out.push_back(b); }
    void Raw(uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i) m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Int32(int32_t v) { Raw(static_cast<uint32_t>(v), 4); }
    void String(const std::string& s) {
        if (s.size() > 0x7FFFFFFFu) Fail("string too long");
        uint32_t n = static_cast<uint32_t>(s.size());
        // Low seven bits first, with the high bit set while more follow: 300 becomes AC 02. The
        // test comes last so that an empty string still writes its single 0 byte.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            Byte(b);
        } while (n);
        m_out.insert(m_out.end(), s.begin(), s.end());
    }

    // Objects and libraries share this counter, so their ids never coincide; it starts at 1, which
    // leaves 0 to mean "no id yet".
    int32_t NextId() { return ++m_counter; }

    // Gives an object its id when it is first referred to and queues it to be written.
    int32_t Schedule(int32_t index) {
        int32_t& id = m_ids[static_cast<size_t>(index)];
        if (id == 0) {
            id = NextId();
            m_queue.push_back(index);
        }
        return id;
    }

    // The first use of a name writes a whole library record, so call this between records and
    // never inside a half-written one.
    int32_t LibraryId(const std::string& name) {
        auto it = m_libraries.find(name);
        if (it != m_libraries.end()) return it->second;
        const int32_t id = NextId();
        m_libraries.emplace(name, id);
        Byte(12);
        Int32(id);
        String(name);
        return id;
    }

    void TypeInfo(const NrbfType& t) {
        switch (t.kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(t.primitive)); break;
            case NrbfBinaryType::SystemClass: String(t.className); break;
            case NrbfBinaryType::Class:
                String(t.className);
                // Relies on WriteObject or WriteArray having called LibraryId for this name before
                // opening the record; at() throws otherwise.
                Int32(m_libraries.at(t.library));
                break;
            default: break;
        }
    }

    void Value(const NrbfType& type, const NrbfValue& v) {
        if (type.kind == NrbfBinaryType::Primitive) {
            const size_t size = NrbfPrimitiveSize(type.primitive);
            if (v.kind != NrbfValue::Kind::Primitive || size == 0) Fail("a primitive member holds no primitive value");
            // Writes the low `size` bytes, so the declared type and not the value decides the
            // width.
            Raw(v.bits, size);
            return;
        }
        if (v.kind == NrbfValue::Kind::Null) {
            Byte(10);
            return;
        }
        if (v.kind != NrbfValue::Kind::Reference) Fail("an object member holds a primitive value");
        const NrbfObject* target = m_graph.Object(v.object);
        if (!target) Fail("a reference points outside the graph");
        int32_t& id = m_ids[static_cast<size_t>(v.object)];
        // A string is written in place where it is first met. Later uses find its id set and
        // become references, and Schedule does not queue it again.
        if (target->kind == NrbfObject::Kind::String && id == 0) {
            id = NextId();
            Byte(6);
            Int32(id);
            String(target->text);
            return;
        }
        Byte(9);
        Int32(Schedule(v.object));
    }

    void WriteObject(int32_t index) {
        const NrbfObject& object = m_graph.objects[static_cast<size_t>(index)];
        const int32_t id = m_ids[static_cast<size_t>(index)];
        switch (object.kind) {
            // Reached when the root itself is a string, since Value writes other strings inline
            // instead of queuing them.
            case NrbfObject::Kind::String:
                Byte(6);
                Int32(id);
                String(object.text);
                return;
            case NrbfObject::Kind::Array: WriteArray(object, id); return;
            case NrbfObject::Kind::Class: break;
        }
        const NrbfClass* c = m_graph.ClassOf(object);
        if (!c) Fail("an object has no class");
        // The count written below comes from memberNames, the type bytes from memberTypes and the
        // values from the object, so all three must agree in size.
        if (object.values.size() != c->memberTypes.size() || c->memberNames.size() != c->memberTypes.size())
            Fail("an object of " + c->name + " does not match its members");
        auto seen = m_classes.find(object.classIndex);
        if (seen != m_classes.end()) {
            Byte(1);
            Int32(id);
            // The id of the first object written with this class, whose record carries the names
            // and types.
            Int32(seen->second);
        } else {
            m_classes.emplace(object.classIndex, id);
            // Every library this record mentions is announced first, its own and those of its
            // members, because a library record cannot stand in the middle of a class record.
            const int32_t libraryId = c->library.empty() ? 0 : LibraryId(c->library);
            for (const auto& t : c->memberTypes)
                if (t.kind == NrbfBinaryType::Class) LibraryId(t.library);
            Byte(c->library.empty() ? 4 : 5);
            Int32(id);
            String(c->name);
            Int32(static_cast<int32_t>(c->memberNames.size()));
            for (const auto& n : c->memberNames) String(n);
            for (const auto& t : c->memberTypes) Byte(static_cast<uint8_t>(t.kind));
            for (const auto& t : c->memberTypes) TypeInfo(t);
            if (!c->library.empty()) Int32(libraryId);
        }
        for (size_t i = 0; i < object.values.size(); ++i) Value(c->memberTypes[i], object.values[i]);
    }

    void WriteArray(const NrbfObject& array, int32_t id) {
        const NrbfType& type = array.elementType;
        const auto length = static_cast<int32_t>(array.values.size());
        // Primitive elements follow as bare bytes; the other element types need a record for each
        // value or null run.
        if (type.kind == NrbfBinaryType::Primitive) {
            Byte(15);
            Int32(id);
            Int32(length);
            Byte(static_cast<uint8_t>(type.primitive));
            for (const auto& v : array.values) Value(type, v);
            return;
        }
        if (type.kind == NrbfBinaryType::Class) LibraryId(type.library);
        Byte(7);
        Int32(id);
        Byte(0);  // single dimension
        Int32(1);
        Int32(length);
        Byte(static_cast<uint8_t>(type.kind));
        TypeInfo(type);
        for (size_t i = 0; i < array.values.size();) {
            if (array.values[i].kind != NrbfValue::Kind::Null) {
                Value(type, array.values[i++]);
                continue;
            }
            // Neighbouring nulls are joined: one takes a single byte, 2 to 255 take two bytes, and
            // 256 or more take five, as the count no longer fits in a byte.
            size_t run = 0;
            while (i < array.values.size() && array.values[i].kind == NrbfValue::Kind::Null) ++run, ++i;
            if (run == 1) {
                Byte(10);
            } else if (run < 256) {
                Byte(13);
                Byte(static_cast<uint8_t>(run));
            } else {
                Byte(14);
                Int32(static_cast<int32_t>(run));
            }
        }
    }

    const NrbfGraph& m_graph;
    std::vector<uint8_t> m_out;
    // Sized once in the constructor, so the references that Schedule and Value hold into it stay
    // valid.
    std::vector<int32_t> m_ids;  // per object index; 0 until referred to
    std::deque<int32_t> m_queue;
    std::unordered_map<std::string, int32_t> m_libraries;
    std::unordered_map<int32_t, int32_t> m_classes;  // class index -> id of the object that carried it
    int32_t m_counter = 0;
};

}  // namespace

std::optional<std::vector<uint8_t>> NrbfWriter::Write(const NrbfGraph& graph, std::string& error) {
    try {
        return Emitter(graph).Run();
    } catch (const Failure& f) {
        error = f.message;
    }
    return std::nullopt;
}

// The smallest 256 * 2^k that holds `length`: 256 stays 256, 257 gives 512 and 1,000 gives 1,024,
// while 0 stays 0.
size_t NrbfWriter::StreamBufferLength(size_t length) {
    if (length == 0) return 0;
    size_t capacity = 256;
    while (capacity < length) capacity *= 2;
    return capacity;
}

}  // namespace rt
