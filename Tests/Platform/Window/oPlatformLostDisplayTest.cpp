#include "Platform/Window/oPlatformEvents.h"
#include "Platform/Window/oPlatformWindow.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
bool LostDisplayHasXvfb()
{
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// An exit handler that stands for the program's own: if it runs, the exit
// code says so.
constexpr int LostDisplayExitHandlersRan = 3;
void LostDisplayExitHandler()
{
    std::_Exit(LostDisplayExitHandlersRan);
}

// Starts a private X server, opens SDL's X driver on it, ends the server and
// pumps events: returns only when the loss went unnoticed (exit code 5) or
// something before it failed (4).
void PumpUntilTheDisplayIsLost()
{
    int aiPipe[2];
    if (::pipe(aiPipe) != 0)
        std::_Exit(4);
    const std::string sFd = std::to_string(aiPipe[1]);
    const char* apArgs[] = {"Xvfb", "-displayfd", sFd.c_str(), "-screen", "0", "64x64x24", "-nolisten", "tcp", nullptr};
    pid_t iServer = 0;
    if (::posix_spawnp(&iServer, "Xvfb", nullptr, nullptr, const_cast<char**>(apArgs), environ) != 0)
        std::_Exit(4);
    ::close(aiPipe[1]);
    char acDisplay[32] = {};
    const ssize_t iRead = ::read(aiPipe[0], acDisplay, sizeof(acDisplay) - 1);
    ::close(aiPipe[0]);
    if (iRead <= 0)
        std::_Exit(4);
    const std::string sDisplay = ":" + std::string(acDisplay, std::strcspn(acDisplay, "\n"));
    // A video subsystem another test of this process started (offscreen)
    // is replaced by the X driver.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::setenv("DISPLAY", sDisplay.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!oPlatformStartVideo())
        std::_Exit(4);
    std::atexit(&LostDisplayExitHandler);
    SDL_Window* pWindow = SDL_CreateWindow("lost", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    if (pWindow == nullptr)
        std::_Exit(4);
    ::kill(iServer, SIGKILL);
    int iStatus = 0;
    ::waitpid(iServer, &iStatus, 0);
    oCEventTranslator oTranslator;
    for (int i = 0; i < 1000; ++i)
    {
        oPlatformPumpEvents(oTranslator, [](void*, const oSWindowEvent&) {}, nullptr);
        SDL_SetWindowTitle(pWindow, i % 2 ? "lost" : "gone");
        ::usleep(5000);
    }
    std::_Exit(5);
}
} // namespace

// The X server going away under a running program: the process ends at once
// with its line and code, and no exit handler runs (the program's would free
// what the frame under way still holds).
TEST(LostDisplay, EndsTheProcessWithoutItsExitHandlers)
{
    if (!LostDisplayHasXvfb())
        GTEST_SKIP() << "Xvfb is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PumpUntilTheDisplayIsLost(), ::testing::ExitedWithCode(oDisplayLostExitCode),
                "The display's connection is lost: the program ends now\\.");
}
