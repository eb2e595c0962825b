/*
 * Implements the fake engine source and the shell fakes declared in the header. CFakeSource
 * answers name lookups from its two maps and counts every lookup in itemReads, so tests can prove
 * caching. Open and ContinueOpen return preset results and set the thread's error text.
 * ContinueOpen also polls the progress sink until its delay runs out or the dialog asks it to
 * stop. CSourceFactoryScope routes creation of CLSID_MediaSource to a lambda that hands out queued
 * sources first, then fresh ones. The dialog factory, document and browser fakes register with
 * SourceShell on construction and unregister on destruction.
 */
#include "FakeEngine.h"
#include "fixtures/ClassOverride.h"
#include "engine/EngineIds.h"
#include "platform/ClassRegistry.h"
#include <chrono>
#include <thread>

namespace fakes {

void CFakeSource::SetVideo(double seconds, int width, int height)
{
    // Duration is stored on both interfaces, so it answers whether it is read as a node property
    // or as a container item.
    properties[L"DurationByS"] = CVariant(seconds);
    containerItems[L"DurationByS"] = CVariant(seconds);
    containerItems[L"Width"] = CVariant(int32_t(width));
    containerItems[L"Height"] = CVariant(int32_t(height));
    containerItems[L"Video"] = CVariant(L"h264");
}

void CFakeSource::AddSubFile(const ComPtr<CFakeSource>& subFile)
{
    // The collection is created lazily, so a source with no sub-files answers "SubFiles" with
    // E_INVALIDARG.
    if (!subFiles) subFiles = MakeComObject<CFakeCollection>();
    subFiles->items.push_back(ComPtr<IUnknown>(static_cast<IEngineNode*>(subFile.Get())));
}

HRESULT CFakeSource::GetItem(const wchar_t* name, IUnknown** item)
{
    // Counted before the lookup, so failed lookups count too.
    ++itemReads;
    *item = nullptr;
    // SubFiles is checked before the properties map; the caller receives the collection with one
    // added reference.
    if (std::wstring(name) == L"SubFiles") {
        if (!subFiles) return E_INVALIDARG;
        *item = static_cast<IEngineCollection*>(subFiles.Get());
        (*item)->AddRef();
        return S_OK;
    }
    auto it = properties.find(name);
    if (it == properties.end()) return E_INVALIDARG;
    *item = static_cast<IEngineProperty*>(MakeComObject<CFakeProperty>(&it->second).Detach());
    return S_OK;
}

HRESULT CFakeSource::GetItemByName(const wchar_t* name, IUnknown** item)
{
    ++itemReads;
    *item = nullptr;
    auto it = containerItems.find(name);
    if (it == containerItems.end()) return E_INVALIDARG;
    *item = static_cast<IEngineProperty*>(MakeComObject<CFakeProperty>(&it->second).Detach());
    return S_OK;
}

HRESULT CFakeSource::Open(IMsgHandler*)
{
    ++openCalls;
    // As the engine: the thread's last error is cleared, then set on failure.
    m_errors.SetError(FAILED(openResult) ? errorText : L"");
    return openResult;
}

HRESULT CFakeSource::ContinueOpen(IProgressImpl* progress)
{
    ++continueCalls;
    continueRunning = true;
    // With continueDelayMs at 0 the loop body never runs, so SetRange is the only progress call
    // and CanContinue is never asked.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(continueDelayMs);
    if (progress) progress->SetRange(100);
    // Reports like the engine: progress, and stops when asked to.
    while (std::chrono::steady_clock::now() < end) {
        if (progress) {
            progress->SetPos(50);
            ++progressCalls;
            // A stop request ends the wait early, but the preset continueResult is still returned.
            if (!progress->CanContinue()) break;
        }
        // Polls every 10 ms; a 100 ms delay gives about ten SetPos calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    continueRunning = false;
    m_errors.SetError(FAILED(continueResult) ? errorText : L"");
    return continueResult;
}

HRESULT CFakeSource::GetLastError(BSTR* text)
{
    // With no error text, returns S_FALSE and leaves the output untouched.
    if (errorText.empty()) return S_FALSE;
    *text = SysAllocString(errorText);
    return S_OK;
}

HRESULT CFakeSource::ReleaseGraph()
{
    ++releaseGraphCalls;
    return S_OK;
}

HRESULT CFakeSource::SetOwner(IUnknown* newOwner)
{
    owner = newOwner;
    return S_OK;
}

HRESULT CFakeSource::QueryInterface(REFIID iid, void** out)
{
    // An interface is hidden by refusing it here; every other IID goes to the base.
    if ((iid == IID_IMediaSourceGraph && !hasGraph) || (iid == IID_IPropertyContainer && !hasContainer)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    return CComObjectBase::QueryInterface(iid, out);
}

ComPtr<CFakeSource> MakeSource()
{
    ComPtr<CFakeSource> source = MakeComObject<CFakeSource>();
    // What the program writes before an open.
    source->properties[L"FileName"] = CVariant();
    source->properties[L"Type"] = CVariant();
    return source;
}

CSourceFactoryScope::CSourceFactoryScope()
{
    // The override lives until the scope is destroyed; the member order in the header destroys it
    // before the mutex and queue it uses.
    m_override = std::make_unique<CClassOverride>(CLSID_MediaSource, [this]() -> IUnknown* {
        std::lock_guard<std::mutex> lk(m_mutex);
        // With fail set, each creation fails, and nothing is recorded in made or counted in
        // created.
        if (fail) return nullptr;
        ComPtr<CFakeSource> next;
        if (!m_queue.empty()) {
            next = m_queue.front();
            // The queue is first in, first out.
            m_queue.erase(m_queue.begin());
        } else {
            next = MakeSource();
        }
        made.push_back(next);
        ++created;
        return static_cast<IEngineNode*>(next.Get());  // made keeps it alive
    });
}

CSourceFactoryScope::~CSourceFactoryScope() = default;

void CSourceFactoryScope::Queue(const ComPtr<CFakeSource>& source)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    m_queue.push_back(source);
}

CFakeProgressDlg::CFakeProgressDlg(Log& log) : m_log(log)
{
    ++m_log.created;
}

CFakeProgressDlg::~CFakeProgressDlg()
{
    m_alive = false;
    ++m_log.destroyed;
}

void CFakeProgressDlg::DoModal()
{
    ++m_log.shown;
    // Simulates a dialog that is slow to create its window.
    std::this_thread::sleep_for(std::chrono::milliseconds(m_log.windowDelayMs));
    // This path returns without waiting for Close; the sink's CanContinue then answers 0, so a
    // running ContinueOpen loop stops.
    if (m_log.userClosesAtOnce) {
        m_stop = true;  // the window is gone; the engine is asked to stop
        return;
    }
    // Otherwise it blocks until Close sets the event, which may come from another thread.
    m_closed.Wait();
}

void CFakeProgressDlg::Close()
{
    if (!m_alive) m_log.closeWhileDestroyed = true;
    ++m_log.closed;
    m_closed.Set();
}

HRESULT CFakeProgressDlg::Sink::SetRange(LONGLONG)
{
    if (!m_owner.m_alive) m_owner.m_log.closeWhileDestroyed = true;
    return S_OK;
}

HRESULT CFakeProgressDlg::Sink::SetPos(LONGLONG)
{
    if (!m_owner.m_alive) m_owner.m_log.closeWhileDestroyed = true;
    return S_OK;
}

BOOL CFakeProgressDlg::Sink::CanContinue()
{
    // Answers stop once DoModal has seen the user close the dialog.
    return m_owner.m_stop ? 0 : 1;
}

// The destructor clears the registration, so a later test starts with no fake in place.
CFakeProgressFactory::CFakeProgressFactory() { SourceShell::SetProgressDlgFactory(this); }
CFakeProgressFactory::~CFakeProgressFactory() { SourceShell::SetProgressDlgFactory(nullptr); }

std::unique_ptr<IProgressDlg> CFakeProgressFactory::CreateProgressDlg()
{
    return std::make_unique<CFakeProgressDlg>(log);
}

CFakeDocument::CFakeDocument() { SourceShell::SetActiveDocument(this); }
CFakeDocument::~CFakeDocument() { SourceShell::SetActiveDocument(nullptr); }

CFakeBrowser::CFakeBrowser() { SourceShell::SetFileBrowser(this); }
CFakeBrowser::~CFakeBrowser() { SourceShell::SetFileBrowser(nullptr); }

void CFakeBrowser::BrowseFile(std::vector<std::wstring>& paths, const wchar_t* initialFolder, const wchar_t* filter,
                              bool mustExist)
{
    ++calls;
    // A null folder is recorded as "<null>", so tests can tell a missing folder from an empty one.
    seenFolder = initialFolder ? initialFolder : L"<null>";
    seenFilter = filter ? filter : L"";
    seenMustExist = mustExist;
    // The preset answer is copied out; an empty answer is how a test cancels the chooser.
    paths = answer;
}

}  // namespace fakes
