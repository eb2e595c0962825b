// The reference of the start-up benchmark: a bare wxWidgets program that
// shows one frame of the main window's size. Given a spawn time (steady clock,
// ns) and a file, it writes there the seconds from that time to the frame's
// first paint and to the start of OnInit (its libraries loaded, the toolkit
// started), then quits at the first idle moment. It links wxWidgets' core and
// base alone.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

class CBareApp : public wxApp {
public:
    bool OnInit() override
    {
        m_initNs = NowNs();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "KestrelMedia", wxDefaultPosition, wxSize(1024, 700));
        frame->Bind(wxEVT_PAINT, [this, frame](wxPaintEvent&) {
            wxPaintDC dc(frame);
            if (m_painted) return;
            m_painted = true;
            Report();
        });
        frame->Show();
        SetTopWindow(frame);
        Bind(wxEVT_IDLE, [this](wxIdleEvent&) {
            if (m_painted) ExitMainLoop();
        });
        return true;
    }

private:
    void Report()
    {
        if (argc < 3) return;
        const long long spawned = std::atoll(argv[1].ToStdString().c_str());
        const long long now = NowNs();
        if (std::FILE* out = std::fopen(argv[2].ToStdString().c_str(), "w")) {
            std::fprintf(out, "%.6f %.6f\n", double(now - spawned) / 1e9, double(m_initNs - spawned) / 1e9);
            std::fclose(out);
        }
    }

    static long long NowNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    bool m_painted = false;
    long long m_initNs = 0;
};

wxIMPLEMENT_APP(CBareApp);
