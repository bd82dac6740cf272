/*
 * Lets a transfer worker run in a terminal by printing its messages and questions to stderr and
 * showing its progress as a one-line bar there. Dialog lines are kept so they can be read back as
 * a closing message. Run installs a SIGINT handler, runs the worker on its own thread and waits
 * for it. The handler reaches the worker through the file-scope atomic pointer that Run sets and
 * clears. EndBar comes before any other stderr output so that a drawn bar never shares a line with
 * it.
 */
#include "tools/ConsoleHost.h"

#include "platform/CommonTexts.h"
#include "platform/ResourceText.h"
#include "tools/TerminalText.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <string>
#include <thread>

namespace tool {

namespace {

// Non-null only while Run is waiting on the worker, so a Ctrl+C at any other time cancels nothing.
std::atomic<device::CTransferWorker*> g_running{nullptr};
std::atomic<bool> g_interrupted{false};

// Sets the flag that WasInterrupted reports, then asks the worker published by Run, if there is
// one, to cancel.
extern "C" void OnInterrupt(int) {
    g_interrupted = true;
    if (device::CTransferWorker* worker = g_running.load())
        worker->RequestCancel();
}

constexpr int kBarWidth = 30;

} // namespace

// Decided once: when stderr is not a terminal, DrawBar prints nothing at all.
CConsoleHost::CConsoleHost(std::optional<bool> presetAnswer)
    : m_presetAnswer(presetAnswer), m_bTerminal(::isatty(STDERR_FILENO) != 0) {}

// The icon is ignored, so every message shown this way also marks the run as failed.
void CConsoleHost::ShowMessage(const std::string& text, platform::MessageIcon) {
    ReportFailure(text);
}

void CConsoleHost::ReportFailure(const std::string& text) {
    EndBar();
    std::cerr << TerminalMessage(text) << '\n';
    m_strLastMessage = text;
    m_bError = true;
}

int CConsoleHost::Ask(const std::string& heading, const std::string& message,
                      platform::PromptForm form, const std::string& firstButton) {
    EndBar();
    // A prompt with only OK carries no choice, so it is printed and recorded as a failure, and it
    // returns Cancel.
    if (form == platform::PromptForm::OneOk) {
        std::cerr << TerminalMessage(heading) << ": " << TerminalMessage(message) << '\n';
        m_strLastMessage = message;
        m_bError = true;
        return platform::kIdCancel;
    }
    std::cerr << TerminalMessage(heading) << "\n" << TerminalMessage(message) << '\n';
    bool yes = false;
    // A preset answer wins; without one, and with stdin not a terminal, the answer stays no
    // without asking.
    if (m_presetAnswer) {
        yes = *m_presetAnswer;
    } else if (::isatty(STDIN_FILENO)) {
        std::cerr << TerminalMessage(firstButton.empty() ? "OK" : firstButton) << "? [y/N] "
                  << std::flush;
        std::string answer;
        std::getline(std::cin, answer);
        // Only these three spellings count as yes; an empty line, end of input or anything else
        // means no.
        yes = answer == "y" || answer == "Y" || answer == "yes";
    }
    std::cerr << TerminalMessage(yes ? firstButton : platform::LoadText(platform::kTextCancel))
              << '\n';
    return yes ? platform::kIdOk : platform::kIdCancel;
}

void CConsoleHost::SetProgressRange(int upper) {
    m_nRange = upper;
    DrawBar();
}

void CConsoleHost::SetProgressPosition(int position) {
    m_nPosition = position;
    DrawBar();
}

void CConsoleHost::SetLine(device::DialogLine line, const std::string& text) {
    if (line == device::DialogLine::Progress) {
        m_strProgress = text;
        DrawBar();
    } else if (line == device::DialogLine::Message1) {
        m_strMessage1 = text;
    } else {
        m_strMessage2 = text;
    }
}

std::string CConsoleHost::FinishedMessage() const {
    // The dialog blanks its second line with an ideographic space (the
    // set holds its UTF-8 bytes).
    const bool second = m_strMessage2.find_first_not_of(" \u3000") != std::string::npos;
    return second ? m_strMessage1 + "\n" + m_strMessage2 : m_strMessage1;
}

void CConsoleHost::DrawBar() {
    if (!m_bTerminal || m_nRange <= 0)
        return;
    // Clamps to a full bar at or past the range so the dash count never goes negative; position 7
    // of 20 gives 7*30/20 = 10 filled.
    const int filled = m_nPosition >= m_nRange ? kBarWidth : m_nPosition * kBarWidth / m_nRange;
    // The carriage return redraws over the same line, and the escape clears whatever a longer
    // earlier text left to its right.
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBarWidth - filled), '-') << "] "
              << TerminalMessage(m_strProgress) << "\x1b[K" << std::flush;
    m_bBarShown = true;
}

void CConsoleHost::EndBar() {
    if (m_bBarShown)
        std::cerr << '\n';
    m_bBarShown = false;
}

void CConsoleHost::Run(device::CTransferWorker& worker) {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    // Cleared before the worker is published so that an interruption of an earlier run is not
    // reported again.
    g_interrupted = false;
    g_running = &worker;
    ::sigaction(SIGINT, &action, &previous);
    // The worker runs on its own thread, as under its dialog; the handler
    // only touches atomics, whichever thread takes the signal.
    std::thread thread([&worker] { worker.Run(); });
    // The previous handler is restored only after the worker has ended, so Ctrl+C reaches it for
    // the whole transfer.
    thread.join();
    ::sigaction(SIGINT, &previous, nullptr);
    g_running = nullptr;
    EndBar();
}

bool CConsoleHost::WasInterrupted() const {
    return g_interrupted;
}

} // namespace tool
