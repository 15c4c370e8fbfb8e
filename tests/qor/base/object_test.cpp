/*
 * Checks that RefPtr counts references and deletes the object with the last one, while SafePtr
 * only observes and turns null on deletion. Objects are held through makeRef, or without
 * references by a unique_ptr or the stack.
 */
#include "qor/base/object.h"

#include <gtest/gtest.h>
#include <optional>

namespace Qor {
namespace {

struct Link : Object
{
    RefPtr<Link> next;
};

TEST(RefPtr, LastReferenceDeletesTheObject)
{
    RefPtr<Link> first = makeRef<Link>();
    RefPtr<Object> second = first;
    const SafePtr<Link> observer(first);

    first = nullptr;
    EXPECT_TRUE(observer.isValid());
    second = nullptr;
    EXPECT_EQ(observer.get(), nullptr);
}

TEST(RefPtr, CanBeAssignedWhatOnlyItsOldObjectHolds)
{
    RefPtr<Link> head = makeRef<Link>();
    head->next = makeRef<Link>();
    const SafePtr<Link> tail(head->next);

    // Releasing the old head destroys the very pointer being assigned from, so the new object must
    // gain its reference before the old one loses its own.
    head = head->next;

    ASSERT_TRUE(tail.isValid());
    EXPECT_EQ(head.get(), tail.get());
}

TEST(SafePtr, EveryRemainingObserverIsCleared)
{
    for (const int leaver : {0, 1, 2}) {
        auto object = std::make_unique<Link>();
        std::optional<SafePtr<Link>> observers[] = {object.get(), object.get(), object.get()};
        Link other;
        SafePtr<Link> redirected = *observers[0];
        redirected = &other;
        // Dropping the first, middle or last observer must leave the others registered, or they
        // would dangle after the deletion.
        observers[leaver].reset();

        object.reset();

        for (const auto& observer : observers)
            EXPECT_TRUE(!observer || observer->isNull());
        EXPECT_EQ(redirected.get(), &other);
    }
}

TEST(Object, CopyHasNeitherReferencesNorObservers)
{
    const RefPtr<Link> original = makeRef<Link>();
    const SafePtr<Link> observer(original);

    EXPECT_EQ(Link(*original).getRefCount(), 0u);
    EXPECT_TRUE(observer.isValid());
}

TEST(ObjectDeathTest, DeletingAReferencedObjectIsFatal)
{
    const RefPtr<Link> object = makeRef<Link>();
    EXPECT_DEATH(delete object.get(), "non-zero reference count");
}

}  // namespace
}  // namespace Qor
