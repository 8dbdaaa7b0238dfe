#pragma once
// Reference counting for every engine object. A new object has one reference; `autorelease`
// hands that reference to the pool, which gives it back after the current frame, so an object
// that nobody retained by then is deleted. A parent retains its children, an action manager its
// actions, a dispatcher its listeners.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Queues one release for the end of the frame; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

// The pool drained by the director after each frame (main thread only).
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    // Releases every object queued so far; objects queued while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> m_objects;
};

// The usual factory: allocate without throwing, init(args...), autorelease; null when either fails.
// The default constructor and `init` must be reachable from here (public, as engine classes keep them).
template <typename T, typename... Args>
T* createInstance(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// `static T* create()` for a class whose init() takes no arguments.
#define ENGINE_CREATE_FUNC(T) \
    static T* create() { return ::engine::createInstance<T>(); }

// Holds one reference for as long as it lives (for owners that are not nodes).
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_ptr(p) { if (m_ptr) m_ptr->retain(); }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(o.m_ptr) { o.m_ptr = nullptr; }
    ~RefPtr() { if (m_ptr) m_ptr->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(m_ptr, o.m_ptr); return *this; }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void reset(T* p = nullptr) { RefPtr tmp(p); std::swap(m_ptr, tmp.m_ptr); }

private:
    T* m_ptr = nullptr;
};

}  // namespace engine
