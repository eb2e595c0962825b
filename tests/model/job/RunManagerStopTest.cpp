// Stop asks the job and returns at once: the run answers later on its own
// thread with its last messages, the job lives until its worker has ended,
// and a new start waits for the stopped run's end.
#include "TransferFixture.h"
#include "engine/MsgMng.h"
#include "platform/KeepAwake.h"
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

using namespace jobfakes;

namespace {

// What the test and a slow job's worker share: the worker answers a stop
// only once the test lets it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopAsked = false, answer = false, ended = false, gone = false;

    void Set(bool Gate::*flag)
    {
        std::lock_guard<std::mutex> lk(mutex);
        this->*flag = true;
        changed.notify_all();
    }
    void WaitFor(bool Gate::*flag)
    {
        std::unique_lock<std::mutex> lk(mutex);
        changed.wait(lk, [&] { return this->*flag; });
    }
};

// A job whose run goes on on a worker of its own, as the engine's does: it
// holds the handler and itself until it has said its end.
class SlowJob : public Job {
public:
    SlowJob(LogPtr jobLog, std::shared_ptr<Gate> gate) : Job(std::move(jobLog)), m_gate(std::move(gate)) {}
    ~SlowJob() override
    {
        if (!m_worker.joinable()) return;
        if (std::this_thread::get_id() == m_worker.get_id())
            m_worker.detach();  // its own last reference: it touches nothing more
        else
            m_worker.join();
    }

    HRESULT Run(LONG, LONG, LONG, IMsgHandler* handler) override
    {
        ++runs;
        handler->AddRef();
        AddRef();
        m_worker = std::thread([this, handler, gate = m_gate] {
            {
                std::unique_lock<std::mutex> lk(gate->mutex);
                gate->changed.wait(lk, [&] { return gate->stopAsked && gate->answer; });
            }
            // The job's own memory is read while it answers.
            handler->OnTextMessage(log->lines.empty() ? L"stopped" : L"stopped.", MSGF_ABORTED);
            gate->Set(&Gate::ended);
            handler->Release();
            Release();
            gate->Set(&Gate::gone);
        });
        return S_OK;
    }
    HRESULT Stop() override
    {
        ++stops;
        m_gate->Set(&Gate::stopAsked);
        return S_OK;
    }
    HRESULT Wait(DWORD ms) override
    {
        std::unique_lock<std::mutex> lk(m_gate->mutex);
        return m_gate->changed.wait_for(lk, std::chrono::milliseconds(ms), [&] { return m_gate->ended; }) ? S_OK
                                                                                                          : S_FALSE;
    }

private:
    std::shared_ptr<Gate> m_gate;
    std::thread m_worker;
};

class RunManagerStop : public ::testing::Test {
protected:
    RunManagerStop() : factory(project.log)
    {
        Job::s_live = 0;
        project.outputs[CParametersTransfer::kVideoOutput].is_create = 1;
        project.InputFiles().AddFile(L"/m/a.mp4");
        ComPtr<SlowJob> job = MakeComObject<SlowJob>(project.log, gate);
        job->AddProfile(1);
        project.nextJobs.push_back(ComPtr<Job>(job.Get()));
    }
    ~RunManagerStop() override
    {
        // Nothing is left running behind the test.
        gate->Set(&Gate::answer);
        gate->Set(&Gate::stopAsked);
        CKeepAwake::Release();
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    MessageRecorder messages;  // outlives the project and its job's worker
    TestProject project;
    SourceFactory factory;
};

TEST_F(RunManagerStop, StopReturnsBeforeTheRunAnswersAndItsEndArrivesLater)
{
    ASSERT_EQ(S_OK, project.Run());
    ASSERT_EQ(1, Job::s_live);

    // The run has not answered and cannot until the test lets it: a Stop
    // that waited for it would not return.
    EXPECT_EQ(S_OK, project.Stop());
    EXPECT_EQ(CRunManager::kIdle, project.m_runState);
    EXPECT_FALSE(project.m_job);
    EXPECT_FALSE(CKeepAwake::IsHeld());
    EXPECT_EQ(nullptr, factory.made.at(0)->job);  // the sources are unlinked at once
    EXPECT_EQ(1, Job::s_live);                    // the worker still holds its job
    EXPECT_TRUE(project.Ending());
    // A new start while the stopped run is ending is refused, nothing made.
    EXPECT_EQ(E_UNEXPECTED, project.Run());
    EXPECT_FALSE(project.m_job);
    EXPECT_EQ(CRunManager::kIdle, project.m_runState);
    EXPECT_FALSE(CKeepAwake::IsHeld());
    {
        std::lock_guard<std::mutex> lk(gate->mutex);
        EXPECT_TRUE(gate->stopAsked);
        EXPECT_FALSE(gate->ended);
        EXPECT_EQ(0, messages.Count(MSGF_ABORTED));
    }

    gate->Set(&Gate::answer);
    gate->WaitFor(&Gate::gone);
    // The end said after Stop returned reached the handler.
    EXPECT_EQ(1, messages.Count(MSGF_ABORTED));
    EXPECT_FALSE(project.Ending());
    EXPECT_EQ(0, Job::s_live);

    // Once it has ended, a new run starts.
    EXPECT_EQ(S_OK, project.Run());
    EXPECT_EQ(CRunManager::kRunning, project.m_runState);
    EXPECT_EQ(1, Job::s_live);
}

// The job stopped and let go from the project while its worker still runs:
// the worker's last reference frees it, on the worker, after its end.
TEST_F(RunManagerStop, TheWorkerFreesTheJobItKeptAlive)
{
    ASSERT_EQ(S_OK, project.Run());
    project.Stop();
    gate->Set(&Gate::answer);
    gate->WaitFor(&Gate::ended);
    // The project let go first; the job is freed by whichever goes last.
    EXPECT_FALSE(project.Ending());
    gate->WaitFor(&Gate::gone);
    EXPECT_EQ(0, Job::s_live);
    EXPECT_EQ(1, messages.Count(MSGF_ABORTED));
}

}  // namespace
