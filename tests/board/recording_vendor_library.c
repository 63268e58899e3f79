// SPDX-License-Identifier: MIT
/* A board library for tests: exports the five operations with C linkage and records every
   argument it receives. Built without DACOutputProcess when RECORDING_OMIT_OUTPUT_PROCESS is
   defined, and needing another shared library when RECORDING_NEEDS_DEPENDENCY is.

   Built with RECORDING_TO_LOG, it is the board a program run as a process plays on: every call
   succeeds and is also written as one line to the file named by ARB_BOARD_LOG, blocks with
   their codes. ARB_BOARD_FAIL_BLOCK=N makes the N-th DACOutputProcess return 7;
   ARB_BOARD_RAISE="N S" raises signal S inside the N-th, as a Ctrl+C arriving mid-block;
   ARB_BOARD_HANG=N never returns from the N-th, logging "interrupted" after each signal handled;
   ARB_BOARD_WRITE_RATE="N R" writes the rate R back (as strtod reads it: "nan", "-5", "1e-300")
   from the N-th on. */

#include "recorded_calls.h"

#ifdef _WIN32
#define EXPORT __declspec(dllexport)
#else
#define EXPORT __attribute__((visibility("default")))
#endif

/* The exports, declared before they are defined, as a library's own header declares them. */
EXPORT const RecordedCalls* RecordingCalls(void);
EXPORT uint32_t VELDRA_ReloadDeviceLinks(void);
EXPORT uint32_t DACSetBoardRange(uint32_t device, uint32_t rangeCode);
EXPORT uint32_t GenericVendorWrite(uint32_t device, uint8_t request, uint16_t value, uint16_t index,
                                   uint32_t dataLength, void* data);
EXPORT uint32_t DACOutputSetCount(uint32_t device, uint32_t channelCount);
EXPORT uint32_t DACOutputProcess(uint32_t device, double* rateHz, uint32_t sampleCount,
                                 const uint16_t* samples);

static RecordedCalls calls;

#ifdef RECORDING_TO_LOG
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define RESULT(result) 0u

static FILE* logFile(void) {
    static FILE* file;
    if (file == NULL && getenv("ARB_BOARD_LOG") != NULL)
        file = fopen(getenv("ARB_BOARD_LOG"), "w");
    return file;
}

/* Each call's line is flushed whole, so a reader sees every finished call. */
#define LOG_LINE(...)                                                                              \
    do {                                                                                           \
        if (logFile() != NULL) {                                                                   \
            fprintf(logFile(), __VA_ARGS__);                                                       \
            fflush(logFile());                                                                     \
        }                                                                                          \
    } while (0)

static unsigned long envNumber(const char* name, int field) {
    const char* text = getenv(name);
    unsigned long values[2] = {0, 0};
    if (text != NULL) {
        /* strtoul, not sscanf: a number out of range gives ULONG_MAX, not undefined behaviour. */
        char* end = NULL;
        values[0] = strtoul(text, &end, 10);
        values[1] = strtoul(end, NULL, 10);
    }
    return values[field];
}
#else
#define RESULT(result) (result)
#define LOG_LINE(...) ((void)0)
#endif

#ifdef RECORDING_NEEDS_DEPENDENCY
extern int BoardDependencyAnswer(void);
#define TOUCH_DEPENDENCY() ((void)BoardDependencyAnswer())
#else
#define TOUCH_DEPENDENCY() ((void)0)
#endif

EXPORT const RecordedCalls* RecordingCalls(void) {
    return &calls;
}

EXPORT uint32_t VELDRA_ReloadDeviceLinks(void) {
    TOUCH_DEPENDENCY();
    ++calls.reloadCalls;
    LOG_LINE("VELDRA_ReloadDeviceLinks()\n");
    return RESULT(RECORDING_RELOAD_RESULT);
}

EXPORT uint32_t DACSetBoardRange(uint32_t device, uint32_t rangeCode) {
    calls.rangeDevice = device;
    calls.rangeCode = rangeCode;
    LOG_LINE("DACSetBoardRange(%u, %u)\n", (unsigned)device, (unsigned)rangeCode);
    return RESULT(RECORDING_RANGE_RESULT);
}

EXPORT uint32_t GenericVendorWrite(uint32_t device, uint8_t request, uint16_t value, uint16_t index,
                                   uint32_t dataLength, void* data) {
    calls.writeDevice = device;
    calls.writeRequest = request;
    calls.writeValue = value;
    calls.writeIndex = index;
    calls.writeLength = dataLength;
    calls.writeData = data;
    LOG_LINE("GenericVendorWrite(%u, %u, %u, %u, %u, %s)\n", (unsigned)device, (unsigned)request,
             (unsigned)value, (unsigned)index, (unsigned)dataLength, data ? "data" : "null");
    return RESULT(RECORDING_WRITE_RESULT);
}

EXPORT uint32_t DACOutputSetCount(uint32_t device, uint32_t channelCount) {
    calls.countDevice = device;
    calls.countChannels = channelCount;
    LOG_LINE("DACOutputSetCount(%u, %u)\n", (unsigned)device, (unsigned)channelCount);
    return RESULT(RECORDING_COUNT_RESULT);
}

#ifndef RECORDING_OMIT_OUTPUT_PROCESS
EXPORT uint32_t DACOutputProcess(uint32_t device, double* rateHz, uint32_t sampleCount,
                                 const uint16_t* samples) {
    calls.processDevice = device;
    calls.processRateAddress = rateHz;
    calls.processRateReceived = *rateHz;
    calls.processCount = sampleCount;
    calls.processSamples = samples;
    calls.processLastSample = sampleCount > 0 ? samples[sampleCount - 1] : 0;
    *rateHz = RECORDING_RATE_WRITTEN_BACK;
#ifdef RECORDING_TO_LOG
    {
        static unsigned long blocks;
        uint32_t i;
        char line[16 * 20 * 7 + 64];
        int length = snprintf(line, 64, "DACOutputProcess(%u, %g, %u)", (unsigned)device,
                              calls.processRateReceived, (unsigned)sampleCount);
        for (i = 0; i < sampleCount && length < (int)sizeof line - 8; ++i)
            length += snprintf(line + length, 8, " %u", (unsigned)samples[i]);
        LOG_LINE("%s\n", line);
        ++blocks;
        if (getenv("ARB_BOARD_WRITE_RATE") != NULL &&
            blocks >= envNumber("ARB_BOARD_WRITE_RATE", 0)) {
            const char* rate = strchr(getenv("ARB_BOARD_WRITE_RATE"), ' ');
            if (rate != NULL)
                *rateHz = strtod(rate + 1, NULL);
        }
        if (blocks == envNumber("ARB_BOARD_RAISE", 0))
            raise((int)envNumber("ARB_BOARD_RAISE", 1));
        if (blocks == envNumber("ARB_BOARD_FAIL_BLOCK", 0))
            return 7;
        if (blocks == envNumber("ARB_BOARD_HANG", 0)) {
            for (;;) {
                pause();
                LOG_LINE("interrupted\n");
            }
        }
    }
#endif
    return RESULT(RECORDING_PROCESS_RESULT);
}
#endif
