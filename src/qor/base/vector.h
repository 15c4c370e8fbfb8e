#pragma once

#include "qor/base/assert.h"
#include "qor/base/types.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace Qor {

/// A growable array with a signed size, on which a bad index is a fatal check.
template <typename T>
class Vector
{
    /// Stands in for bool, so that std::vector keeps real elements and not packed bits.
    struct Flag
    {
        Flag(bool initial = false) : value(initial) {}
        bool operator==(const Flag&) const = default;
        bool value;
    };
    using Stored = std::conditional_t<std::is_same_v<T, bool>, Flag, T>;

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    Vector() = default;
    Vector(std::initializer_list<T> items) : mItems(items.begin(), items.end()) {}

    template <std::input_iterator Iterator>
    Vector(Iterator first, Iterator last) : mItems(first, last)
    {}

    S32 size() const { return static_cast<S32>(mItems.size()); }
    bool empty() const { return mItems.empty(); }
    bool isValidIndex(S32 index) const { return index >= 0 && index < size(); }

    T* data() { return reinterpret_cast<T*>(mItems.data()); }
    const T* data() const { return reinterpret_cast<const T*>(mItems.data()); }
    T* begin() { return data(); }
    T* end() { return data() + mItems.size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + mItems.size(); }

    T& operator[](S32 index) { return data()[checked(index)]; }
    const T& operator[](S32 index) const { return data()[checked(index)]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size() - 1]; }
    const T& back() const { return (*this)[size() - 1]; }

    void push_back(const T& item) { mItems.push_back(item); }
    void push_back(T&& item) { mItems.push_back(std::move(item)); }
    void pop_back() { erase(size() - 1); }

    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        mItems.emplace_back(std::forward<Args>(args)...);
        return back();
    }

    /// Adds the items of another list at the end.
    void append(const Vector& other) { mItems.insert(mItems.end(), other.mItems.begin(), other.mItems.end()); }

    /// Inserts before `index`, which may be the size.
    void insert(S32 index, T item)
    {
        QOR_ASSERT(index >= 0 && index <= size(), "Vector index out of range");
        mItems.insert(mItems.begin() + index, std::move(item));
    }

    /// Removes an item and keeps the order of the others.
    void erase(S32 index) { mItems.erase(mItems.begin() + checked(index)); }

    /// Removes an item in constant time, by moving the last one into its place.
    void eraseFast(S32 index)
    {
        if (checked(index) != size() - 1)
            mItems[index] = std::move(mItems.back());
        mItems.pop_back();
    }

    /// Removes the first item equal to `item`, keeping the order. Returns whether there was one.
    template <typename Value>
    bool remove(const Value& item)
    {
        const S32 index = indexOf(item);
        if (index >= 0)
            erase(index);
        return index >= 0;
    }

    /// Removes every item that `test` accepts, keeping the order.
    template <typename Test>
    void eraseIf(Test test)
    {
        const auto kept = std::remove_if(begin(), end(), test) - begin();
        mItems.erase(mItems.begin() + kept, mItems.end());
    }

    /// The index of the first item equal to `item`, or -1.
    template <typename Value>
    S32 indexOf(const Value& item) const
    {
        const T* found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<S32>(found - begin());
    }

    template <typename Value>
    bool contains(const Value& item) const
    {
        return indexOf(item) >= 0;
    }

    void clear() { mItems.clear(); }
    void resize(S32 count) { mItems.resize(checkedCount(count)); }
    void resize(S32 count, const T& filler) { mItems.resize(checkedCount(count), filler); }
    void reserve(S32 count) { mItems.reserve(checkedCount(count)); }
    void reverse() { std::reverse(begin(), end()); }

    /// Sorts, keeping equal items in their order.
    template <typename Less = std::less<>>
    void sort(Less less = {})
    {
        std::stable_sort(begin(), end(), less);
    }

    friend bool operator==(const Vector& a, const Vector& b) { return a.mItems == b.mItems; }

private:
    S32 checked(S32 index) const
    {
        QOR_ASSERT(isValidIndex(index), "Vector index out of range");
        return index;
    }

    static std::size_t checkedCount(S32 count)
    {
        QOR_ASSERT(count >= 0, "Negative Vector size");
        return static_cast<std::size_t>(count);
    }

    std::vector<Stored> mItems;
};

}  // namespace Qor
