#pragma once

#include "qor/base/object.h"
#include "qor/rpc/marshal.h"

#include <tuple>
#include <type_traits>

namespace Qor {

/// A method call with its arguments stored, so that it can cross a stream before it is made.
class Functor
{
public:
    virtual ~Functor() = default;

    virtual void read(BitStream* stream) = 0;
    virtual void write(BitStream* stream) const = 0;

    /// Makes the call. The target must be of the method's class.
    virtual void dispatch(Object* target) = 0;
};

template <class Method>
class FunctorDecl;

/// The Functor for all methods of one class and signature.
template <class Class, class... Parameters>
class FunctorDecl<void (Class::*)(Parameters...)> final : public Functor
{
public:
    using Target = Class;
    using Method = void (Class::*)(Parameters...);

    explicit FunctorDecl(Method method) : mMethod(method) {}

    void set(const std::remove_cvref_t<Parameters>&... arguments) { mArguments = std::tie(arguments...); }

    void read(BitStream* stream) override
    {
        std::apply([&](auto&... arguments) { (readArgument(stream, arguments), ...); }, mArguments);
    }

    void write(BitStream* stream) const override
    {
        std::apply([&](const auto&... arguments) { (writeArgument(stream, arguments), ...); }, mArguments);
    }

    void dispatch(Object* target) override
    {
        std::apply([&](auto&... arguments) { (static_cast<Class*>(target)->*mMethod)(arguments...); }, mArguments);
    }

private:
    Method mMethod;
    std::tuple<std::remove_cvref_t<Parameters>...> mArguments;
};

}  // namespace Qor
