#pragma once
#include <vector>

namespace rt {

class GameObject;
class TemplateDocument;
class Transform;

// Turns a parsed template into objects on the main thread. Every root is built inactive, so all
// components exist and every reference is set before the first Awake; then each root takes its
// authored active flag. Bad values are logged with the file and JSON path and left out.
class TemplateBuilder {
public:
    explicit TemplateBuilder(const TemplateDocument& document) : m_document(document) {}

    // The document's roots under `parent`, or as roots of the active scene when it is null.
    std::vector<GameObject*> Build(Transform* parent);

private:
    const TemplateDocument& m_document;
};

}  // namespace rt
