#pragma once

#include "vorn/core/base/types.h"

#include <utility>

namespace Vorn {

/// A list for the length of one search or walk, whose storage is kept for the next, so that what runs in every tick
/// does not allocate once the lists have grown. Walks may run inside one another (a touch can set off a script that
/// moves something), so each borrows a list of its own. Main thread only.
template <typename T>
class BorrowedList
{
public:
    BorrowedList() : mList(takeSpare()) {}
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    ~BorrowedList()
    {
        mList.clear();
        spares().push_back(std::move(mList));
    }

    Vector<T>& operator*() { return mList; }
    Vector<T>* operator->() { return &mList; }

private:
    static Vector<Vector<T>>& spares()
    {
        static Vector<Vector<T>> lists;
        return lists;
    }

    static Vector<T> takeSpare()
    {
        Vector<Vector<T>>& lists = spares();
        if (lists.empty())
            return {};
        Vector<T> list = std::move(lists.back());
        lists.pop_back();
        return list;
    }

    Vector<T> mList;
};

}  // namespace Vorn
