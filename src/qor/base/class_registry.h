#pragma once

// The registry of classes that are created by name or by class id. A class id is the position of the class among
// those of its group and type, sorted by version and then by name, so names and versions are part of the protocol.

#include "qor/base/object.h"

#include <array>
#include <string>

namespace Qor {

/// A connection speaks the classes of one group.
enum NetClassGroup : U32
{
    NetClassGroupGame,
    NetClassGroupCommunity,
    NetClassGroupMaster,
    NetClassGroupUnused,
    NetClassGroupCount,
    NetClassGroupInvalid = NetClassGroupCount,
};

constexpr U32 NetClassGroupGameMask = 1u << NetClassGroupGame;
constexpr U32 NetClassGroupMasterMask = 1u << NetClassGroupMaster;
constexpr U32 NetClassGroupAllMask = (1u << NetClassGroupCount) - 1;

enum NetClassType : U32
{
    NetClassTypeObject,
    NetClassTypeData,
    NetClassTypeEvent,
    NetClassTypeCount,
};

/// The registration of one class. Registrations are static objects, all constructed before main() runs.
class NetClassRep
{
public:
    virtual ~NetClassRep() = default;
    NetClassRep(const NetClassRep&) = delete;
    NetClassRep& operator=(const NetClassRep&) = delete;

    /// A new object of the class, not yet referenced.
    virtual Object* create() const = 0;

    const char* getClassName() const { return mClassName.c_str(); }
    U32 getClassType() const { return mClassType; }
    S32 getClassVersion() const { return mClassVersion; }
    U32 getClassId(U32 classGroup) const;

    /// Counts the bits of a creating update or of an event for logBitUsage().
    void addInitialUpdate(U32 bitCount) { mInitialUpdates.add(bitCount); }
    void addPartialUpdate(U32 bitCount) { mPartialUpdates.add(bitCount); }

    /// Numbers the classes. It must precede any creation; later calls do nothing.
    static void initialize();

    /// A new object of the class with exactly that name, or null.
    static Object* createByName(const char* className);

    /// A new object of the class with that id. An id that came from a peer must be checked first.
    static Object* createById(U32 classGroup, U32 classType, U32 classId);

    static NetClassRep* getClass(U32 classGroup, U32 classType, U32 classId);
    static U32 getNetClassCount(U32 classGroup, U32 classType);

    /// The width of a class id, with room for one value more than there are classes.
    static U32 getNetClassBitSize(U32 classGroup, U32 classType);

    /// The fixed check value that two connections of the group compare.
    static U32 getClassGroupCRC(U32 classGroup);

    /// Logs how much each class has sent.
    static void logBitUsage();

protected:
    NetClassRep(const char* className, U32 groupMask, U32 classType, S32 classVersion);

private:
    struct Usage
    {
        U64 count = 0;
        U64 bitsUsed = 0;

        void add(U32 bitCount)
        {
            ++count;
            bitsUsed += bitCount;
        }
    };

    static void buildTable(U32 classGroup, U32 classType);

    static NetClassRep* mClassList;

    U32 mClassGroupMask;
    S32 mClassVersion;
    U32 mClassType;
    std::array<U32, NetClassGroupCount> mClassId{};
    std::string mClassName;
    Usage mInitialUpdates;
    Usage mPartialUpdates;
    NetClassRep* mNextClass;
};

/// The registration of the class T.
template <class T>
class NetClassRepInstance : public NetClassRep
{
public:
    NetClassRepInstance(const char* className, U32 groupMask, U32 classType, S32 classVersion)
        : NetClassRep(className, groupMask, classType, classVersion)
    {}

    Object* create() const override { return new T; }
};

}  // namespace Qor

/// Goes into the public section of a registered class.
#define QOR_DECLARE_CLASS(Class)                                                                                       \
    static ::Qor::NetClassRepInstance<Class> sClassRep;                                                                \
    ::Qor::NetClassRep* getNetClassRep() const override

/// Registers the class under its own name; goes into its source file, inside its namespace.
#define QOR_IMPLEMENT_CLASS(Class, groupMask, classType, classVersion)                                                 \
    ::Qor::NetClassRep* Class::getNetClassRep() const                                                                  \
    {                                                                                                                  \
        return &sClassRep;                                                                                             \
    }                                                                                                                  \
    ::Qor::NetClassRepInstance<Class> Class::sClassRep(#Class, groupMask, classType, classVersion)
