#pragma once
// A pseudo-terminal of a given size for driving the terminal device in a test:
// the device gets the slave side, the test reads what reaches the "screen"
// from the master side and types keys into it.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace bw::test {

class ConsolePty {
public:
    ConsolePty(int columns, int rows);
    ~ConsolePty();
    ConsolePty(const ConsolePty&) = delete;
    ConsolePty& operator=(const ConsolePty&) = delete;

    int slave() const { return slave_; }
    // Waits until everything written to the terminal so far has come through
    // and then nothing more arrives for quietMs; hands out (and forgets)
    // everything received.
    std::string takeOutput(int quietMs = 60);
    // Sends bytes as if typed.
    void type(const std::string& bytes);
    // Changes the size (the process gets SIGWINCH if it has the pty as its terminal).
    void resize(int columns, int rows);
    // Closes the far end, as a closed terminal window or a dropped connection
    // does: the slave side then reads nothing more. Nothing is received after.
    void hangUp();

private:
    void drain();
    int master_ = -1;
    int slave_ = -1;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string received_;
    std::atomic<long long> lastByteAtMs_{0};
    unsigned marks_ = 0;
    std::thread reader_;
};

}  // namespace bw::test
