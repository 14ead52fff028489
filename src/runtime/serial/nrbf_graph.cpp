/*
 * Appends to and looks up in the graph's two tables, whose entries are linked by index alone.
 */
#include "runtime/serial/nrbf_graph.h"

namespace rt {

const NrbfClass* NrbfGraph::ClassOf(const NrbfObject& object) const {
    if (object.kind != NrbfObject::Kind::Class) return nullptr;
    if (object.classIndex < 0 || static_cast<size_t>(object.classIndex) >= classes.size()) return nullptr;
    return &classes[static_cast<size_t>(object.classIndex)];
}

int32_t NrbfGraph::AddClass(NrbfClass c) {
    classes.push_back(std::move(c));
    return static_cast<int32_t>(classes.size() - 1);
}

// Earlier indices stay good, but the push may move the vector, so pointers from Object() do not
// outlive this call.
int32_t NrbfGraph::AddObject(NrbfObject o) {
    objects.push_back(std::move(o));
    return static_cast<int32_t>(objects.size() - 1);
}

// The reader and the writer both fail on a primitive value whose type gives 0 here, so a new
// enumerator needs a case.
size_t NrbfPrimitiveSize(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte: return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16: return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single: return 4;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime: return 8;
        default: return 0;
    }
}

}  // namespace rt
