#ifndef ARRAYCNV_CONTAINERS_VECTOR_H
#define ARRAYCNV_CONTAINERS_VECTOR_H

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace arraycnv {

// One-dimensional array with 0-based access, owning its elements, or (made by View) a
// read-only window on elements that live elsewhere, such as a mapped reference image, for as
// long as those do. Copies are deep and own their elements; resize discards contents. Element
// access is unchecked in release builds (asserted in debug builds).
template <typename T>
class Vector {
public:
    Vector() = default;
    Vector(int n, const T& value) {
        initialize(n);
        set(value);
    }
    // The elements of values, owned.
    explicit Vector(const std::vector<T>& values) {
        initialize(static_cast<int>(values.size()));
        copy(values.data());
    }
    Vector(const Vector& other) {
        initialize(other.dim_);
        copy(other.v_);
    }
    Vector(Vector&& other) noexcept : v_(other.v_), dim_(other.dim_), owned_(other.owned_) {
        other.v_ = nullptr;
        other.dim_ = 0;
        other.owned_ = true;
    }
    ~Vector() { destroy(); }

    // n elements at data, not owned: they must outlive the view and are never written.
    static Vector View(const T* data, int n) {
        Vector v;
        v.v_ = const_cast<T*>(data);
        v.dim_ = n > 0 ? n : 0;
        v.owned_ = false;
        return v;
    }

    Vector& operator=(const Vector& other) {
        if (this == &other || (v_ == other.v_ && owned_)) return *this;
        if (dim_ != other.dim_ || !owned_) {
            destroy();
            dim_ = 0;
            initialize(other.dim_);
        }
        copy(other.v_);
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            destroy();
            v_ = other.v_;
            dim_ = other.dim_;
            owned_ = other.owned_;
            other.v_ = nullptr;
            other.dim_ = 0;
            other.owned_ = true;
        }
        return *this;
    }

    T& operator[](int i) {
        assert(i >= 0 && i < dim_);
        return v_[i];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < dim_);
        return v_[i];
    }

    int dim() const { return dim_; }
    int size() const { return dim_; }
    T* data() { return v_; }
    const T* data() const { return v_; }
    T* begin() { return v_; }
    T* end() { return v_ + dim_; }
    const T* begin() const { return v_; }
    const T* end() const { return v_ + dim_; }

    void resize(int n) {
        destroy();
        dim_ = 0;
        initialize(n);
    }
    void resize(int n, T value) {
        resize(n);
        set(value);
    }
    void set(const T& value) {
        for (int i = 0; i < dim_; ++i) v_[i] = value;
    }
    void copy(const T* src) {
        for (int i = 0; i < dim_; ++i) v_[i] = src[i];
    }

private:
    void initialize(int n) {
        assert(v_ == nullptr);
        if (n > 0) v_ = new T[static_cast<std::size_t>(n)];
        dim_ = n > 0 ? n : 0;
        owned_ = true;
    }
    void destroy() {
        if (owned_) delete[] v_;
        v_ = nullptr;
        owned_ = true;
    }

    T* v_ = nullptr;
    int dim_ = 0;
    bool owned_ = true;
};

}  // namespace arraycnv

#endif
