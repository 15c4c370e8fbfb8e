#pragma once

#include "vorn/core/lua/lua_args.h"
#include "vorn/core/lua/lua_object.h"

#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Vorn {

/// A script class, without its C++ type; `BoundClass` makes them. Identity and ancestry are kept here, out of the
/// scripts' reach, so that no script can pass one class off as another.
class LuaClass
{
public:
    struct Method
    {
        const char* name;
        LuaFunctionArgList argList;
        std::function<S32(LuaObject&, lua_State*, S32 profile)> call;
        const LuaClass* owner = nullptr;  ///< The class that lists it; set when the class is made.
    };

    /// A new object. Without a share, whoever receives this owns the object.
    struct Creation
    {
        LuaObject* object;
        std::shared_ptr<void> share;
    };

    struct Constructor
    {
        LuaFunctionArgList argList;
        std::function<Creation(lua_State*, S32 profile)> create;  ///< Empty for a class without `new`.
    };

    LuaClass(const LuaClass&) = delete;
    LuaClass& operator=(const LuaClass&) = delete;

    /// Gives a new interpreter every registered class.
    static void registerClasses(lua_State* L);

    /// The class bound to a C++ type, which must be bound.
    static const LuaClass& get(const std::type_info& type);
    /// The same, or null for a type that is not bound.
    static const LuaClass* find(const std::type_info& type);

    const char* getName() const { return mName; }

    /// Whether this is the given class or one of its descendants.
    bool extends(const std::type_info& type) const;
    bool extends(std::string_view name) const;
    bool extends(const LuaClass& ancestor) const;

    /// The deepest of this class and its descendants of which the object is an instance.
    const LuaClass& findMostDerived(const LuaObject& object) const;

    /// Pushes the metatable of this class's values.
    void pushMetatable(lua_State* L) const;

protected:
    using InstanceTest = bool (*)(const LuaObject&);

    /// `parentType` is that of void for a root class.
    LuaClass(const char* name, const std::type_info& type, const std::type_info& parentType, InstanceTest isInstance,
             Constructor constructor, std::vector<Method> methods);
    ~LuaClass();

private:
    static S32 callMethod(lua_State* L);
    static S32 callConstructor(lua_State* L);

    const LuaClass& searchMostDerived(const LuaObject& object) const;
    void linkToParent() const;
    void install(lua_State* L) const;
    void addMethodsTo(lua_State* L, S32 table) const;

    const char* mName;
    const std::type_info& mType;
    const std::type_info& mParentType;
    InstanceTest mIsInstance;
    Constructor mConstructor;
    std::vector<Method> mMethods;

    // Classes register in any order, so these are filled in when an interpreter starts.
    mutable const LuaClass* mParent = nullptr;
    mutable std::vector<const LuaClass*> mChildren;

    /// The answers of `findMostDerived`, which depend on the dynamic type of the object alone. All scripts run on one
    /// thread.
    mutable std::unordered_map<const std::type_info*, const LuaClass*> mMostDerived;
};

}  // namespace Vorn
