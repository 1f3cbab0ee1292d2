// Base of everything in the scene that can be destroyed (nodes and components). It owns a small shared
// handle so that `Ref<T>` can tell, after destruction, that the object is gone. Main thread only.
#pragma once

#include <memory>

namespace engine {

class Object;

struct ObjectHandle {
  Object* object = nullptr;  // null once the object is gone
};

class Object {
 public:
  Object() : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
  virtual ~Object() { handle_->object = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

// A weak reference to a node or component: reads as absent once the object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? object->Handle() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : handle_(other.handle_) {
    static_assert(std::is_base_of_v<T, U>);
  }

  T* get() const { return handle_ && handle_->object ? static_cast<T*>(handle_->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { handle_.reset(); }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
