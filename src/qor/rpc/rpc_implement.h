/*
 * Builds the event class behind each remote call and the functions that create and send it. The
 * sender calls the _construct function, which copies the arguments into a new event's functor, and
 * hands the result to send() of the base that CallBase picked. On the other end an event is made
 * without a caller, its functor reads the arguments, and the handler runs if the target has the
 * right class. The using enum lines let guarantee and direction names be written unqualified in
 * the macros.
 */
#pragma once

/// The macros that implement remote calls, for source files only. rpc.h shows how to use them.

#include "qor/ghost/net_object_rpc_event.h"
#include "qor/rpc/event_connection.h"
#include "qor/rpc/functor.h"
#include "qor/rpc/rpc.h"
#include "qor/rpc/rpc_event.h"

#include <string_view>
#include <type_traits>

namespace Qor::RPCDetail {

/// What the calls of connections have in common.
class ConnectionCall : public RPCEvent
{
public:
    using enum EventDirection;
    using Options = RPCOptions<EventDirection>;

    // The connection goes unnamed because only the options matter here; it is taken so that
    // CallEvent can construct either base with the same two arguments.
    ConnectionCall(EventConnection*, const Options& options) : RPCEvent(options.guarantee, options.direction) {}

    // Gives, for example, RPC_ChatConnection_s2cShowLine. Both ends must form the same name, since
    // class ids follow it.
    static std::string makeClassName(const char* call) { return std::string("RPC_") + call; }

    // The event is already built when this runs, and is simply dropped if canSendRpc() says no. An
    // event from the _construct function that is posted directly does not pass this test.
    static void send(EventConnection* connection, const RefPtr<NetEvent>& call)
    {
        if (connection->canSendRpc())
            connection->postNetEvent(call);
    }
};

/// What the calls of net objects have in common.
class ObjectCall : public NetObjectRPCEvent
{
public:
    using enum ObjectDirection;
    using Options = RPCOptions<ObjectDirection>;

    ObjectCall(NetObject* object, const Options& options)
        : NetObjectRPCEvent(object, options.guarantee, options.direction)
    {}

    static void send(NetObject* object, const RefPtr<NetEvent>& call) { object->postNetEvent(call); }
};

// Target must be a complete class here, or is_base_of cannot tell whether it derives from
// NetObject.
template <class Method>
using CallBase =
    std::conditional_t<std::is_base_of_v<NetObject, typename FunctorDecl<Method>::Target>, ObjectCall, ConnectionCall>;

/// The event for all calls of one class and signature. Each call derives from it only to be registered.
template <class Method>
class CallEvent : public CallBase<Method>
{
public:
    using enum GuaranteeType;
    using Target = typename FunctorDecl<Method>::Target;

    // The handler is a pointer to a virtual method, so dispatching through it reaches a subclass's
    // override.
    CallEvent(Target* caller, const typename CallBase<Method>::Options& options, Method handler)
        : CallBase<Method>(caller, options), mFunctor(handler)
    {}

    // Stores the arguments in a tuple of types without reference or const, so the event can
    // outlive the caller's variables and be packed again later.
    template <class... Arguments>
    RefPtr<NetEvent> withArguments(const Arguments&... arguments)
    {
        mFunctor.set(arguments...);
        // Becomes the first RefPtr to the event that the builder macro has just made with new.
        return this;
    }

private:
    Functor& getFunctor() override { return mFunctor; }
    // A subclass of Target passes and null fails. RPCEvent::process() asks this before the
    // static_cast in dispatch(), which would be undefined for an object of another class.
    bool checkClassType(Object* object) const override { return dynamic_cast<Target*>(object) != nullptr; }

    FunctorDecl<Method> mFunctor;
};

/// Whether "(a, b)" names the parameters of "(T a, U b)" in their order. The compiler would not notice two
/// neighbours of one type being swapped.
consteval bool areNamesInOrder(std::string_view parameters, std::string_view names)
{
    constexpr std::string_view separators = "(), &";
    const auto takeWord = [&](std::string_view& text) {
        // With only separators left, find_first_not_of() gives npos; the clamp then empties the
        // text, and the word comes out empty.
        text.remove_prefix(std::min(text.find_first_not_of(separators), text.size()));
        const std::string_view word = text.substr(0, text.find_first_of(separators));
        text.remove_prefix(word.size());
        return word;
    };

    // For (T a, U b) and (a, b) the words T, a, U, b are taken in turn until no name is left. With
    // (b, a) the search for b uses up all the words, so a is still wanted and the result is false.
    std::string_view wanted = takeWord(names);
    while (!wanted.empty() && !parameters.empty()) {
        if (takeWord(parameters) == wanted)
            wanted = takeWord(names);
    }
    return wanted.empty();
}

}  // namespace Qor::RPCDetail

/// Defines and registers a call's event class, and defines its builder and its sender.
#define QOR_DEFINE_RPC_EVENT(Class, name, parameters, names, ...)                                                      \
    class Class::name##_event final : public ::Qor::RPCDetail::CallEvent<decltype(&Class::name##_remote)>              \
    {                                                                                                                  \
    public:                                                                                                            \
        static constexpr Options sOptions{__VA_ARGS__};                                                                \
        static ::Qor::NetClassRepInstance<name##_event> sClassRep;                                                     \
        explicit name##_event(Class* caller = nullptr) : CallEvent(caller, sOptions, &Class::name##_remote) {}         \
        ::Qor::NetClassRep* getNetClassRep() const override { return &sClassRep; }                                     \
    };                                                                                                                 \
    ::Qor::NetClassRepInstance<Class::name##_event> Class::name##_event::sClassRep(                                    \
        makeClassName(#Class "_" #name).c_str(), sOptions.groupMask, ::Qor::NetClassTypeEvent, sOptions.version);      \
    ::Qor::RefPtr<::Qor::NetEvent> Class::name##_construct parameters                                                  \
    {                                                                                                                  \
        return (new name##_event(this))->withArguments names;                                                          \
    }                                                                                                                  \
    void Class::name parameters                                                                                        \
    {                                                                                                                  \
        name##_event::send(this, name##_construct names);                                                              \
    }                                                                                                                  \
    static_assert(::Qor::RPCDetail::areNamesInOrder(#parameters, #names), "the names do not follow the parameters")

/// Implements a call; the handler's body follows.
#define QOR_IMPLEMENT_RPC(Class, name, parameters, names, ...)                                                         \
    QOR_DEFINE_RPC_EVENT(Class, name, parameters, names, __VA_ARGS__);                                                 \
    void Class::name##_remote parameters

/// Implements a call that only subclasses handle.
#define QOR_IMPLEMENT_UNHANDLED_RPC(Class, name, parameters, names, ...)                                               \
    void Class::name##_remote parameters                                                                               \
    {                                                                                                                  \
        [](const auto&...) {} names;                                                                                   \
    }                                                                                                                  \
    QOR_DEFINE_RPC_EVENT(Class, name, parameters, names, __VA_ARGS__)
