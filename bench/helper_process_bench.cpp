// SPDX-License-Identifier: MIT
// What running the board's library in a helper process would cost, as a basis for deciding
// whether to do so (today the library runs inside the program). A helper process is forked; it
// holds a board that answers at once, so only the crossing between the processes is timed, and
// serves each call the program sends it: the call and its arguments, for DACOutputProcess the
// rate and the block's codes (at most 20 scans x 16 channels, 640 bytes); back come the result
// and the rate, which the library may write. Two ways across: a pair of pipes, and shared memory
// with a semaphore each way. Each is timed back to back (the work of one crossing) and paced at
// the block period of 8192 Hz x 16 channels (2.441 ms), where the helper sleeps between blocks
// and must be woken, as in a real stream. The direct call inside the process is the floor.
//
// Usage: helper_process_bench [paced seconds per way, default 10]
// Target: a block's crossing, paced, at p99 below 5% of the block period (122 us).

#include "bench/bench_support.h"
#include "board/dac_functions.h"
#include "output/send_block.h"

#include <semaphore.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

using namespace arb;
using namespace arb::bench;

namespace {

constexpr double kRateHz = 8192;
constexpr int kChannels = 16;
constexpr std::uint32_t kBlockSamples = 20 * kChannels;
constexpr double kBlockSeconds = 20 / kRateHz;

// ---- A board that answers at once -------------------------------------------------------------

std::uint32_t gTouched = 0; // the codes are read, as a library reads them

extern "C" {
std::uint32_t QuickReload() {
    return 0;
}
std::uint32_t QuickRange(std::uint32_t, std::uint32_t) {
    return 0;
}
std::uint32_t QuickWrite(std::uint32_t, std::uint8_t, std::uint16_t, std::uint16_t, std::uint32_t,
                         void*) {
    return 0;
}
std::uint32_t QuickCount(std::uint32_t, std::uint32_t) {
    return 0;
}
std::uint32_t QuickProcess(std::uint32_t, double*, std::uint32_t count,
                           const std::uint16_t* samples) {
    gTouched = std::accumulate(samples, samples + count, gTouched);
    return 0;
}
}

const DacFunctions kQuickBoard{&QuickReload, &QuickRange, &QuickWrite, &QuickCount, &QuickProcess};

// ---- One call across
// ------------------------------------------------------------------------------

enum class Op : std::uint32_t { Reload, Range, Write, Count, Process, Quit };

struct Request {
    Op op = Op::Process;
    std::uint32_t args[5] = {};
    double rateHz = 0;
    std::uint32_t sampleCount = 0;
    std::array<std::uint16_t, kMaxBlockSamples> samples{};
};

struct Reply {
    std::uint32_t result = 0;
    double rateHz = 0;
};

// The helper's side: one call on the board it holds.
Reply Serve(const Request& request) {
    Reply reply{0, request.rateHz};
    switch (request.op) {
    case Op::Reload:
        reply.result = kQuickBoard.reloadDeviceLinks();
        break;
    case Op::Range:
        reply.result = kQuickBoard.setBoardRange(request.args[0], request.args[1]);
        break;
    case Op::Write:
        reply.result =
            kQuickBoard.vendorWrite(request.args[0], static_cast<std::uint8_t>(request.args[1]),
                                    static_cast<std::uint16_t>(request.args[2]),
                                    static_cast<std::uint16_t>(request.args[3]), 0, nullptr);
        break;
    case Op::Count:
        reply.result = kQuickBoard.outputSetCount(request.args[0], request.args[1]);
        break;
    case Op::Process:
        reply.result = kQuickBoard.outputProcess(request.args[0], &reply.rateHz,
                                                 request.sampleCount, request.samples.data());
        break;
    case Op::Quit:
        break;
    }
    return reply;
}

// A way across: the program's side calls, the helper's side serves until Quit.
class Crossing {
  public:
    virtual ~Crossing() = default;
    virtual Reply Call(const Request& request) = 0;
};

bool ReadWhole(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got <= 0)
            return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteWhole(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, at, size);
        if (put <= 0)
            return false;
        at += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Two pipes; a request is its fixed part and then only the codes it carries.
class PipeCrossing final : public Crossing {
  public:
    PipeCrossing() {
        int toHelper[2], fromHelper[2];
        if (::pipe(toHelper) != 0 || ::pipe(fromHelper) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        helper_ = ::fork();
        if (helper_ == 0) {
            ::close(toHelper[1]);
            ::close(fromHelper[0]);
            Request request;
            while (ReadWhole(toHelper[0], &request, kFixedPart) &&
                   ReadWhole(toHelper[0], request.samples.data(),
                             request.sampleCount * sizeof(std::uint16_t)) &&
                   request.op != Op::Quit) {
                const Reply reply = Serve(request);
                if (!WriteWhole(fromHelper[1], &reply, sizeof reply))
                    break;
            }
            std::_Exit(0);
        }
        ::close(toHelper[0]);
        ::close(fromHelper[1]);
        out_ = toHelper[1];
        in_ = fromHelper[0];
    }
    ~PipeCrossing() override {
        Request quit;
        quit.op = Op::Quit;
        WriteWhole(out_, &quit, kFixedPart);
        ::close(out_);
        ::close(in_);
        ::waitpid(helper_, nullptr, 0);
    }
    Reply Call(const Request& request) override {
        Reply reply;
        if (!WriteWhole(out_, &request, kFixedPart) ||
            !WriteWhole(out_, request.samples.data(),
                        request.sampleCount * sizeof(std::uint16_t)) ||
            !ReadWhole(in_, &reply, sizeof reply)) {
            std::fprintf(stderr, "the helper process is gone\n");
            std::exit(1);
        }
        return reply;
    }

  private:
    static constexpr std::size_t kFixedPart = offsetof(Request, samples);
    pid_t helper_ = -1;
    int out_ = -1, in_ = -1;
};

// One shared page: the request, the reply and a process-shared semaphore each way.
class SharedMemoryCrossing final : public Crossing {
  public:
    SharedMemoryCrossing() {
        void* page = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) {
            std::perror("mmap");
            std::exit(1);
        }
        shared_ = new (page) Shared;
        ::sem_init(&shared_->requested, 1, 0);
        ::sem_init(&shared_->answered, 1, 0);
        helper_ = ::fork();
        if (helper_ == 0) {
            for (;;) {
                while (::sem_wait(&shared_->requested) != 0) {
                }
                if (shared_->request.op == Op::Quit)
                    std::_Exit(0);
                shared_->reply = Serve(shared_->request);
                ::sem_post(&shared_->answered);
            }
        }
    }
    ~SharedMemoryCrossing() override {
        shared_->request.op = Op::Quit;
        ::sem_post(&shared_->requested);
        ::waitpid(helper_, nullptr, 0);
        ::munmap(shared_, sizeof(Shared));
    }
    Reply Call(const Request& request) override {
        Request& shared = shared_->request;
        shared.op = request.op;
        std::copy(std::begin(request.args), std::end(request.args), shared.args);
        shared.rateHz = request.rateHz;
        shared.sampleCount = request.sampleCount;
        std::copy_n(request.samples.begin(), request.sampleCount, shared.samples.begin());
        ::sem_post(&shared_->requested);
        while (::sem_wait(&shared_->answered) != 0) {
        }
        return shared_->reply;
    }

  private:
    struct Shared {
        sem_t requested, answered;
        Request request;
        Reply reply;
    };
    Shared* shared_ = nullptr;
    pid_t helper_ = -1;
};

// The floor: the call made inside the program.
class DirectCall final : public Crossing {
  public:
    Reply Call(const Request& request) override { return Serve(request); }
};

// ---- Timing
// -----------------------------------------------------------------------------------------

struct Spread {
    double mean = 0, p50 = 0, p99 = 0, max = 0; // microseconds
};

Spread SpreadOf(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double p) {
        return seconds[static_cast<std::size_t>(p * static_cast<double>(seconds.size() - 1))] * 1e6;
    };
    const double sum = std::accumulate(seconds.begin(), seconds.end(), 0.0);
    return {sum / static_cast<double>(seconds.size()) * 1e6, at(0.5), at(0.99),
            seconds.back() * 1e6};
}

Request BlockRequest(std::uint32_t block) {
    Request request;
    request.op = Op::Process;
    request.rateHz = kRateHz;
    request.sampleCount = kBlockSamples;
    for (std::uint32_t i = 0; i < kBlockSamples; ++i)
        request.samples[i] = static_cast<std::uint16_t>(block * kBlockSamples + i);
    return request;
}

// The four calls that set the board up before a run, then `blocks` blocks; when `paced`, each
// block starts one block period after the one before. Gives the seconds of each block's call.
std::vector<double> TimeBlocks(Crossing& crossing, std::size_t blocks, bool paced,
                               double& setUpSeconds) {
    const double setUpStart = Now();
    Request setUp;
    for (const Op op : {Op::Reload, Op::Range, Op::Write, Op::Count}) {
        setUp.op = op;
        crossing.Call(setUp);
    }
    setUpSeconds = Now() - setUpStart;

    std::vector<double> seconds;
    seconds.reserve(blocks);
    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now();
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kBlockSeconds));
    for (std::size_t b = 0; b < blocks; ++b) {
        const Request request = BlockRequest(static_cast<std::uint32_t>(b));
        if (paced) {
            next += period;
            std::this_thread::sleep_until(next);
        }
        const double start = Now();
        const Reply reply = crossing.Call(request);
        seconds.push_back(Now() - start);
        Keep(reply.result);
    }
    return seconds;
}

void PrintSpread(const char* way, const char* how, const Spread& s) {
    std::printf("  %-22s %-13s mean %7.1f us  p50 %7.1f us  p99 %7.1f us  max %8.1f us\n", way, how,
                s.mean, s.p50, s.p99, s.max);
}

} // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const double pacedSeconds = argc > 1 ? std::strtod(argv[1], &end) : 10.0;
    // A mistyped argument would otherwise run 0 s, or convert a negative count to size_t.
    if (argc > 1 &&
        (end == argv[1] || *end != '\0' || !(pacedSeconds >= 0 && pacedSeconds < 1e6))) {
        std::fprintf(stderr, "usage: helper_process_bench [paced seconds per way, default 10]\n");
        return 2;
    }
    const std::size_t pacedBlocks = static_cast<std::size_t>(pacedSeconds / kBlockSeconds);
    constexpr std::size_t kBackToBack = 50'000;
    std::printf("== helper_process_bench: the board's calls in a helper process, blocks of %u "
                "codes (20 scans x %d channels), block period %.3f ms at %.0f Hz ==\n",
                kBlockSamples, kChannels, kBlockSeconds * 1e3, kRateHz);
    std::printf("   %zu blocks back to back, then %zu paced (%.0f s) per way\n", kBackToBack,
                pacedBlocks, pacedSeconds);

    struct Way {
        const char* name;
        std::function<std::unique_ptr<Crossing>()> make;
    };
    const Way ways[] = {
        {"direct call (floor)", [] { return std::make_unique<DirectCall>(); }},
        {"pipes", [] { return std::make_unique<PipeCrossing>(); }},
        {"shared memory", [] { return std::make_unique<SharedMemoryCrossing>(); }},
    };
    bool allMet = true;
    for (const Way& way : ways) {
        const bool floor = &way == &ways[0];
        double setUp = 0;
        const std::unique_ptr<Crossing> crossing = way.make();
        const Spread fast = SpreadOf(TimeBlocks(*crossing, kBackToBack, false, setUp));
        const Spread paced = SpreadOf(TimeBlocks(*crossing, pacedBlocks, true, setUp));
        PrintSpread(way.name, "back to back", fast);
        PrintSpread(way.name, "paced", paced);
        std::printf("  %-22s %-13s %.1f us for the four calls before a run\n", way.name, "set-up",
                    setUp * 1e6);
        if (!floor)
            allMet &= PrintVerdict(std::string(way.name) +
                                       ": a paced block's crossing at p99 < 5% of the block period",
                                   paced.p99 * 1e-6 / kBlockSeconds, 0.05);
    }
    Keep(gTouched);
    return allMet ? 0 : 1;
}
