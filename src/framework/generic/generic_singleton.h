#pragma once
#include <memory>

namespace Kestu::Generic {

// A process-wide plain object, made with its parameterless constructor on first access:
//   class Registry : public GenericSingleton<Registry>.
template <class T>
class GenericSingleton {
public:
    virtual ~GenericSingleton() = default;
    GenericSingleton(const GenericSingleton&) = delete;
    GenericSingleton& operator=(const GenericSingleton&) = delete;

    static T& Instance() {
        if (!s_instance) s_instance = std::make_unique<T>();
        return *s_instance;
    }
    static void SetInstance(std::unique_ptr<T> instance) { s_instance = std::move(instance); }
    static bool HasInstance() { return static_cast<bool>(s_instance); }

    virtual bool Initialize() { return true; }
    // Replaces the instance with a fresh one. The old one is kept until the next reset, because
    // the caller may still be running inside it.
    virtual void Reset() {
        s_retired = std::move(s_instance);
        s_instance = std::make_unique<T>();
    }

protected:
    GenericSingleton() = default;

private:
    static inline std::unique_ptr<T> s_instance;
    static inline std::unique_ptr<T> s_retired;
};

}  // namespace Kestu::Generic
