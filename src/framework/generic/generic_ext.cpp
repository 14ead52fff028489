/*
 * Draws from the runtime's shared random source, so seeding it also affects every other user of
 * that source.
 */
#include "framework/generic/generic_ext.h"

#include "runtime/core/random.h"

namespace Kestu::Generic {

void GenericExt::Seed(uint32_t seed) { rt::Random::Shared().InitState(seed); }

std::size_t GenericExt::RandomIndex(std::size_t count) {
    return static_cast<std::size_t>(rt::Random::Shared().Range(0, static_cast<int>(count)));
}

}  // namespace Kestu::Generic
