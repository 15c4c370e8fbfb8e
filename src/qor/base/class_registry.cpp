/*
 * Keeps the list of registered classes and numbers them for the network. Each registration links
 * itself into one list while static objects are constructed. initialize() then sorts the classes
 * into a table for each group and type, where the index is the class id. createById() uses these
 * tables, while createByName() and logBitUsage() walk the list. Both ways of creating an object
 * insist that initialize() has run.
 */
#include "qor/base/class_registry.h"

#include "qor/base/bits.h"
#include "qor/base/log.h"
#include "qor/base/vector.h"

#include <cinttypes>
#include <tuple>

namespace Qor {

namespace {

constexpr std::array<const char*, NetClassGroupCount> GroupNames = {"Game Group", "Community Group", "Master Group",
                                                                    "Unused Group"};
constexpr std::array<const char*, NetClassTypeCount> TypeNames = {"Object Type", "Data Type", "Event Type"};
constexpr std::array<U32, NetClassGroupCount> ClassGroupCRCs = {0xFFFFFFFF, 0, 0, 0};

constinit bool gInitialized = false;

void checkGroup(U32 classGroup)
{
    QOR_ASSERT(classGroup < NetClassGroupCount, "Out of range class group.");
}

void checkInitialized()
{
    QOR_ASSERT(gInitialized, "creating an object before NetClassRep::initialize.");
}

/// The classes of one group and type, each at the index that is its id.
Vector<NetClassRep*>& classTable(U32 classGroup, U32 classType)
{
    static std::array<std::array<Vector<NetClassRep*>, NetClassTypeCount>, NetClassGroupCount> tables;

    checkGroup(classGroup);
    QOR_ASSERT(classType < NetClassTypeCount, "Out of range class type.");
    return tables[classGroup][classType];
}

}  // namespace

// Constant initialization makes this null before the first registration is constructed, whichever
// source file comes first. Were it set at run time, it could wipe out registrations already linked
// in.
constinit NetClassRep* NetClassRep::mClassList = nullptr;

// Each registration puts itself at the head of the list, so the list's order depends on the order
// of construction, and no id may rely on it.
NetClassRep::NetClassRep(const char* className, U32 groupMask, U32 classType, S32 classVersion)
    : mClassGroupMask(groupMask), mClassVersion(classVersion), mClassType(classType), mClassName(className),
      mNextClass(std::exchange(mClassList, this))
{}

U32 NetClassRep::getClassId(U32 classGroup) const
{
    checkGroup(classGroup);
    // For a group the class does not belong to, this is 0, which is also the id of a real class
    // there.
    return mClassId[classGroup];
}

void NetClassRep::initialize()
{
    // A second pass would append every class to its tables again and so change the counts and the
    // width of ids.
    if (gInitialized)
        return;

    for (U32 group = 0; group < NetClassGroupCount; ++group)
        for (U32 type = 0; type < NetClassTypeCount; ++type)
            buildTable(group, type);
    gInitialized = true;
}

void NetClassRep::buildTable(U32 classGroup, U32 classType)
{
    Vector<NetClassRep*>& table = classTable(classGroup, classType);
    // A class whose mask names several groups enters a table for each of them and may get a
    // different id in each.
    for (NetClassRep* rep = mClassList; rep; rep = rep->mNextClass)
        if (rep->mClassType == classType && (rep->mClassGroupMask & 1u << classGroup))
            table.push_back(rep);
    if (table.empty())
        return;

    // Version comes before name: a version 1 class "Zed" precedes a version 2 class "Abe". Both
    // ends of a connection must arrive at the same order, so adding or renaming a class can shift
    // the ids of others.
    table.sort([](const NetClassRep* a, const NetClassRep* b) {
        return std::tie(a->mClassVersion, a->mClassName) < std::tie(b->mClassVersion, b->mClassName);
    });

    logMessage(LogNetBase, "Class Group: %d (%s) Class Type: %d (%s)  Count: %d", classGroup, GroupNames[classGroup],
               classType, TypeNames[classType], table.size());
    for (S32 id = 0; id < table.size(); ++id) {
        table[id]->mClassId[classGroup] = id;
        // The log counts from 1, so the class with id 0 appears as "Class 1".
        logMessage(LogNetBase, "\tClass %d: %s", id + 1, table[id]->getClassName());
    }
}

Object* NetClassRep::createByName(const char* className)
{
    checkInitialized();
    for (const NetClassRep* rep = mClassList; rep; rep = rep->mNextClass)
        if (rep->mClassName == className)
            return rep->create();
    return nullptr;
}

Object* NetClassRep::createById(U32 classGroup, U32 classType, U32 classId)
{
    checkInitialized();
    return getClass(classGroup, classType, classId)->create();
}

NetClassRep* NetClassRep::getClass(U32 classGroup, U32 classType, U32 classId)
{
    // The lookup of the count also checks group and type, so all three arguments are checked
    // before the table is indexed.
    QOR_ASSERT(classId < getNetClassCount(classGroup, classType), "Class id out of range.");
    return classTable(classGroup, classType)[S32(classId)];
}

U32 NetClassRep::getNetClassCount(U32 classGroup, U32 classType)
{
    return U32(classTable(classGroup, classType).size());
}

U32 NetClassRep::getNetClassBitSize(U32 classGroup, U32 classType)
{
    // Five classes give 6, rounded up to 8, so 3 bits. Three classes give 4, so 2 bits, and an
    // empty table gives 1, so 0 bits.
    return U32(getBinLog2(getNextPow2(getNetClassCount(classGroup, classType) + 1)));
}

U32 NetClassRep::getClassGroupCRC(U32 classGroup)
{
    checkGroup(classGroup);
    return ClassGroupCRCs[classGroup];
}

void NetClassRep::logBitUsage()
{
    bool anyUsage = false;
    const auto logUsage = [&anyUsage](const NetClassRep& rep, const char* kind, const Usage& usage) {
        // Leaves out classes that sent nothing, which also keeps the average below from dividing
        // by zero.
        if (usage.count == 0)
            return;
        anyUsage = true;
        logMessage(LogNetBase, "%s (%s) - Count: %" PRIu64 "   Total: %" PRIu64 "   Avg Size: %g", rep.getClassName(),
                   kind, usage.count, usage.bitsUsed, F64(usage.bitsUsed) / F64(usage.count));
    };

    logMessage(LogNetBase, "Net Class Bit Usage (i.e. how much data did we transmit?):");
    for (const NetClassRep* rep = mClassList; rep; rep = rep->mNextClass) {
        logUsage(*rep, "Initialized", rep->mInitialUpdates);
        logUsage(*rep, "Updated", rep->mPartialUpdates);
    }
    if (!anyUsage)
        logMessage(LogNetBase, "No net class data was transmitted");
}

}  // namespace Qor
