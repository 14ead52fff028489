#pragma once
#include <string>

namespace rt {

class GameObject;

// Writes a live object tree in the template format, the inverse of TemplateBuilder for every
// registered field (tools and the round-trip tests use it).
class TemplateWriter {
public:
    static std::string Write(const GameObject& root);
};

}  // namespace rt
