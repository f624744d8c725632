// The game's static, synchronous event bus: components talk through messages without holding references.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/core/GameEvent.hpp"

/// Identity of one listener, used to find it again on removal. Two listeners are equal when
/// they call the same member function on the same object; a free handler (tests, tools) is
/// identified by an object pointer of the caller's choice alone.
struct ListenerIdentity {
    /// Room for a member-function pointer; the Itanium ABI needs two words.
    static constexpr std::size_t MethodBytes = 2 * sizeof(void*);

    const void* object = nullptr;
    std::array<unsigned char, MethodBytes> method{};

    /// Identity of a free handler: the object alone (no member function).
    static ListenerIdentity Of(const void* object) {
        ListenerIdentity id;
        id.object = object;
        return id;
    }

    /// Identity of `object->*method`: the object pointer and the bytes of the member-function pointer.
    template <class C, class M>
    static ListenerIdentity Of(const C* object, M C::*method) {
        static_assert(sizeof(method) <= MethodBytes, "member-function pointer larger than expected");
        ListenerIdentity id;
        id.object = object;
        std::memcpy(id.method.data(), &method, sizeof(method));
        return id;
    }

    friend bool operator==(const ListenerIdentity&, const ListenerIdentity&) = default;
};

/// Static event bus keyed by the exact message class named by the raiser.
///
/// Listeners of a class are called in registration order, synchronously, on the raiser's thread
/// (the main thread; there is no lock). A raise walks the list registered when it began: listeners
/// added or removed during a delivery take effect from the next raise. An exception thrown by a
/// listener ends the delivery and propagates to the raiser.
///
/// Lifetime: the bus stores raw owner pointers. An owner removes its listeners before it goes
/// (conventionally in OnDisable/OnDestroy). Because a delivery in progress still calls the
/// listeners it started with, an owner must not be freed during a delivery that includes it;
/// the engine's deferred Destroy guarantees this, DestroyImmediate inside a listener does not.
class EventManager {
public:
    /// The listener type: a function taking one message of class T.
    template <class T>
    using DelegateEvent = std::function<void(const T&)>;

    /// Registers `owner->method` for messages of class T; it is called after every earlier
    /// registration. Registering the same listener twice makes it run twice per raise.
    template <class T, class C>
    static void AddListener(std::type_identity_t<C>* owner, void (C::*method)(const T&)) {
        AddListener<T>(ListenerIdentity::Of(static_cast<const C*>(owner), method),
                       [owner, method](const T& message) { (owner->*method)(message); });
    }

    /// Registers a free handler under an explicit identity (tests and tools).
    template <class T>
    static void AddListener(const ListenerIdentity& identity, DelegateEvent<T> listener) {
        CheckMessageClass<T>();
        auto entry = CopyEntry<T>();
        entry->items.push_back(Registration<T>{identity, std::move(listener)});
        Store(typeid(T), std::move(entry));
    }

    /// Removes the last registration of `owner->method` for T; nothing happens when there is none.
    template <class T, class C>
    static void RemoveListener(std::type_identity_t<C>* owner, void (C::*method)(const T&)) {
        RemoveListener<T>(ListenerIdentity::Of(static_cast<const C*>(owner), method));
    }

    /// Removes the last registration with this identity for T. The class's entry is dropped
    /// when no registration is left.
    template <class T>
    static void RemoveListener(const ListenerIdentity& identity) {
        CheckMessageClass<T>();
        const auto* current = Find<T>();
        if (current == nullptr) {
            return;
        }
        for (std::size_t i = current->items.size(); i-- > 0;) {
            if (current->items[i].identity == identity) {
                auto entry = std::make_shared<List<T>>(*current);
                entry->items.erase(entry->items.begin() + static_cast<std::ptrdiff_t>(i));
                if (entry->items.empty()) {
                    Erase(typeid(T));
                } else {
                    Store(typeid(T), std::move(entry));
                }
                return;
            }
        }
    }

    /// Raises `message` as class T: every listener of T, in registration order.
    /// A class without listeners makes this a no-op.
    template <class T>
    static void TriggerEvent(const T& message) {
        CheckMessageClass<T>();
        std::shared_ptr<const ListBase> snapshot = FindEntry(typeid(T));
        if (!snapshot) {
            return;
        }
        for (const auto& registration : static_cast<const List<T>&>(*snapshot).items) {
            registration.listener(message);
        }
    }

    /// Forgets every registration of every class.
    static void RemoveAllListeners();

    /// Number of registrations for T (0 when T has no entry).
    template <class T>
    static std::size_t ListenerCount() {
        const auto* current = Find<T>();
        return current == nullptr ? 0 : current->items.size();
    }

    /// Whether T currently has an entry; an entry exists exactly while T has a registration.
    template <class T>
    static bool HasEntry() {
        return Find<T>() != nullptr;
    }

private:
    template <class T>
    struct Registration {
        ListenerIdentity identity;
        DelegateEvent<T> listener;
    };

    // Entries are immutable once stored: a change stores a new list, so a raise in progress
    // keeps walking the list it started with.
    struct ListBase {
        virtual ~ListBase() = default;
    };
    template <class T>
    struct List final : ListBase {
        std::vector<Registration<T>> items;
    };

    using Delegates = std::unordered_map<std::type_index, std::shared_ptr<const ListBase>>;

    static Delegates& delegates();
    static std::shared_ptr<const ListBase> FindEntry(std::type_index type);
    static void Store(std::type_index type, std::shared_ptr<const ListBase> entry);
    static void Erase(std::type_index type);

    template <class T>
    static void CheckMessageClass() {
        static_assert(std::is_base_of_v<GameEvent, T>, "messages derive from GameEvent");
    }

    template <class T>
    static const List<T>* Find() {
        auto it = delegates().find(typeid(T));
        return it == delegates().end() ? nullptr : static_cast<const List<T>*>(it->second.get());
    }

    template <class T>
    static std::shared_ptr<List<T>> CopyEntry() {
        const auto* current = Find<T>();
        return current == nullptr ? std::make_shared<List<T>>() : std::make_shared<List<T>>(*current);
    }
};
