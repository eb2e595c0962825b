#pragma once
// What a test hangs on a window for its own span: a handler bound, a listener
// set. Each is undone when the test's scope ends, so a window that lives on
// (one destroyed later, at idle time, or the program's main frame) never calls
// into the test's locals once they are gone. Declare one after the locals its
// handler uses, so it goes first. When the window has gone before the end of
// the scope, there is nothing left to undo.
#include <wx/event.h>
#include <wx/weakref.h>
#include <functional>
#include <utility>

namespace kmtest {

// target.Bind(type, handler, id, lastId) for the object's life.
template <typename EventTag, typename Functor>
class ScopedBind {
public:
    ScopedBind(wxEvtHandler& target, const EventTag& type, Functor handler, int id = wxID_ANY, int lastId = wxID_ANY)
        : m_target(&target), m_type(type), m_handler(std::move(handler)), m_id(id), m_lastId(lastId)
    {
        // wxWidgets tells functors apart by their address: Unbind finds this
        // one through the member, which never moves.
        target.Bind(m_type, m_handler, m_id, m_lastId);
    }
    ~ScopedBind()
    {
        if (m_target)
            m_target->Unbind(m_type, m_handler, m_id, m_lastId);
    }
    ScopedBind(const ScopedBind&) = delete;
    ScopedBind& operator=(const ScopedBind&) = delete;

private:
    wxWeakRef<wxEvtHandler> m_target;
    EventTag m_type;
    Functor m_handler;
    int m_id, m_lastId;
};

// Runs undo at the end of the scope (a listener set through a setter: undo
// sets it back); with an owner, only while the owner lives.
class ScopedUndo {
public:
    explicit ScopedUndo(std::function<void()> undo) : m_undo(std::move(undo)) {}
    ScopedUndo(wxEvtHandler& owner, std::function<void()> undo)
        : m_owner(&owner), m_owned(true), m_undo(std::move(undo))
    {
    }
    ~ScopedUndo()
    {
        if ((m_owner || !m_owned) && m_undo)
            m_undo();
    }
    ScopedUndo(const ScopedUndo&) = delete;
    ScopedUndo& operator=(const ScopedUndo&) = delete;

private:
    wxWeakRef<wxEvtHandler> m_owner;
    bool m_owned = false;
    std::function<void()> m_undo;
};

// A member of owner (a listener pointer) holds value for the object's life,
// then what it held before.
template <typename T>
class ScopedSet {
public:
    ScopedSet(wxEvtHandler& owner, T& slot, T value)
        : m_owner(&owner), m_slot(slot), m_before(std::exchange(slot, std::move(value)))
    {
    }
    ~ScopedSet()
    {
        if (m_owner)
            m_slot = std::move(m_before);
    }
    ScopedSet(const ScopedSet&) = delete;
    ScopedSet& operator=(const ScopedSet&) = delete;

private:
    wxWeakRef<wxEvtHandler> m_owner;
    T& m_slot;
    T m_before;
};
template <typename T, typename V>
ScopedSet(wxEvtHandler&, T&, V) -> ScopedSet<T>;

}  // namespace kmtest
