// A multicast notification whose handlers carry an identity, so they can be removed by that identity.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

/// Handlers run in the order they were added. A handler may add or remove handlers (itself included)
/// while the notification runs: removed handlers do not run, added ones run from the next raise on.
template <class... Args>
class Event {
public:
    /// Identity of a handler: an owner pointer plus the bytes of a member function (or a token).
    struct Identity {
        const void* owner = nullptr;
        std::array<unsigned char, 16> member{};
        bool operator==(const Identity&) const = default;
    };

    /// Adds obj->method as a handler; remove it with Remove(obj, method).
    template <class C>
    void Add(C* obj, void (C::*method)(Args...)) {
        Push(IdentityOf(obj, method), [obj, method](Args... args) { (obj->*method)(args...); });
    }
    template <class C>
    void Remove(C* obj, void (C::*method)(Args...)) {
        Remove(IdentityOf(obj, method));
    }
    /// Adds a function handler; the returned token removes it.
    std::uint64_t Add(std::function<void(Args...)> fn) {
        Identity id;
        id.owner = this;
        std::uint64_t token = ++lastToken_;
        std::memcpy(id.member.data(), &token, sizeof token);
        Push(id, std::move(fn));
        return token;
    }
    void Remove(std::uint64_t token) {
        Identity id;
        id.owner = this;
        std::memcpy(id.member.data(), &token, sizeof token);
        Remove(id);
    }
    void Remove(const Identity& id) {
        for (auto& h : handlers_) {
            if (h.live && h.id == id) h.live = false;
        }
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& h : handlers_) h.live = false;
        if (raising_ == 0) Compact();
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& h : handlers_) n += h.live ? 1 : 0;
        return n;
    }

    void operator()(Args... args) {
        ++raising_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!handlers_[i].live) continue;
            auto fn = handlers_[i].fn;  // a copy: the handler may remove itself while it runs
            fn(args...);
        }
        if (--raising_ == 0) Compact();
    }

private:
    struct Handler {
        Identity id;
        std::function<void(Args...)> fn;
        bool live = true;
    };

    template <class C, class M>
    static Identity IdentityOf(C* obj, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer larger than expected");
        Identity id;
        id.owner = obj;
        std::memcpy(id.member.data(), &method, sizeof(M));
        return id;
    }
    void Push(Identity id, std::function<void(Args...)> fn) { handlers_.push_back({id, std::move(fn), true}); }
    void Compact() { std::erase_if(handlers_, [](const Handler& h) { return !h.live; }); }

    std::vector<Handler> handlers_;
    std::uint64_t lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace engine
