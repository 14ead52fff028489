#include "framework/generic/generic_ext.h"

#include <random>

namespace Kestu::Generic {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void GenericExt::Seed(uint32_t seed) { Engine().seed(seed); }

std::size_t GenericExt::RandomIndex(std::size_t count) {
    std::uniform_int_distribution<std::size_t> pick(0, count - 1);
    return pick(Engine());
}

}  // namespace Kestu::Generic
