#pragma once

#include "engine/dsp/ChainControls.h"
#include "engine/dsp/Readouts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** The whole signal path written out plainly: one sample at a time, in the order the path is defined, with libm for
    every function and nothing precomputed that the definition does not precompute itself.

    It is the reference that SignalChain must null against, and it is slow on purpose. It shares nothing with the
    shipped path but the types of its controls and readouts.
*/
namespace plain
{
/** A linear ramp towards a target, whose length follows the size of the jump. */
struct AdaptiveRamp
{
    void prepare (double rate, double milliseconds);
    void setTarget (double value);
    double next();
    void jump();

    double current = 0.0, target = 0.0, step = 0.0;
    int length = 1, remaining = 0, defaultLength = 1, window = 1;
    int samplesSinceChange = 1 << 30;
    double sampleRate = 48000.0, range = 0.0;
};

/** The trims' and Mix's ramp: lengths rounded down, time counted once a block. */
struct GainRamp
{
    void setTarget (double value, double range, double rate);
    void countBlock (int samples);
    bool advance(); ///< true when the value moved
    void jump (double value);

    double current = 0.0, target = 0.0, step = 0.0;
    int remaining = 0, samplesSinceChange = 1 << 30;
};

/** A linear fade between two values over a fixed number of steps. */
struct Fade
{
    void reset (int steps);
    void setCurrentAndTarget (double value);
    void setTarget (double value);
    double next();
    bool isSmoothing() const { return countdown > 0; }

    double current = 0.0, target = 0.0, step = 0.0;
    int countdown = 0, stepsToTarget = 0;
};

struct AllpassRotator
{
    void prepare (double rate);
    void reset();
    void update (double v);
    double process (int channel, double x);

    double a = 0.0, blend = 1.0, t = 0.0, tMax = 0.0, aMax = 0.0;
    double states[2][4] {};
};

struct FirSection
{
    void setUp (const std::vector<double>& coefficients);
    void push (double x);
    double output() const;
    void clear();

    std::vector<double> taps, history;
    int n = 1, position = 0, singleTapIndex = 0;
    double singleTapValue = 0.0;
    bool isPureDelay = false;
};

struct FirResampler
{
    void setUpAsUpsampler (const std::vector<double>& prototype);
    void setUpAsDecimator (const std::vector<double>& prototype);
    void upsample (double x, double& first, double& second);
    bool decimate (double x, double& y);
    void clear();

    FirSection a, b;
    bool phase = false;
};

std::vector<double> designKaiserLowpass (double beta, double fc);
std::vector<double> designHalfBand (double beta);

/** Ten tables of 4097 entries: bias rows 0 to 4, matched and fully mismatched valves. */
using Tables = std::array<std::array<std::vector<double>, 2>, 5>;

/** Built the first time by bisection, as slowly as that takes, and kept for the rest of the process. */
const Tables& transferTables();

/** The valve pair's output for one input, bias position and pair of matching factors. */
double solvePushPull (double x, double b, double fA, double fB);

struct MainsDrift
{
    void reset();
    double next();
    void stepCheck (std::int64_t second);
    double settingAt (double time) const;

    double sampleRate = 48000.0;
    std::int64_t sampleCount = 0, lastChunk = -1, lastSecond = -1;
    double level = 0.0, fadeFrom = 0.0, lastStepTime = -1.0e9, output = -0.0083;
};

double wander (double t);

struct ModulatorStage
{
    explicit ModulatorStage (Readouts& r) : readouts (r) {}

    void prepare (double rate);
    void reset();
    void setParameters (double sag, double bias, double mismatch, double negWarn);
    void process (double* inPhase, double* quadrature, int count);

    Readouts& readouts;
    AdaptiveRamp sagRamp, biasRamp, mismatchRamp;
    double storedSag = 0.0, storedBias = 0.0, storedMismatch = 0.0, negWarnThreshold = 0.95;
    double follower = 0.0, attackCoeff = 0.0, releaseCoeff = 0.0, supply = 0.0;
    double thermalPos = 0.318, thermalNeg = 0.282, thermalMean = 0.3, slowCoeff = 0.0, meanCoeff = 0.0;
    double peak = 0.0, peakDecay = 0.0;
    MainsDrift drift;
};

struct TransmitterEngine
{
    TransmitterEngine (ModulatorStage& s, Readouts& r) : stage (s), readouts (r) {}

    void prepare (double sr, int maximumBlock);
    void prepareAtOversampledRate (double rate, int maximumBlock);
    void makeRoom (int n); ///< for blocks of n host samples
    void resetCarrier();
    void reset();
    void process (double* left, double* right, int n);
    void processAtOversampledRate (double* left, double* right, int count);

    ModulatorStage& stage;
    Readouts& readouts;
    double depth = 0.9;
    bool pilotOn = true, exciterSaturation = false;
    double pilotIncrement = 0.0, encoderPhase = 0.0, decoderPhase = 0.0;
    AdaptiveRamp depthRamp, driveRamp;
    std::vector<double> inPhase, quadrature, depthTrack, gainTrack, scratchLeft, scratchRight;
    double carrierRate = 48000.0;
    FirResampler upFirst[2], upSecond[2], downFirst[2], downSecond[2];
    int factor = 1, latency = 0;
};

/** The whole path of one plug-in instance, for one host block at a time. */
class Chain
{
public:
    Chain();

    void prepare (double sampleRate, int maximumBlock, const ChainControls&);
    void reset (const ChainControls&);
    void process (double* const* channels, int numChannels, int numSamples, const ChainControls&, const HostPosition&);

    int latency() const { return prepared ? engine.latency : 123; }

    Readouts readouts;

private:
    void takeControls (const ChainControls&);
    void updateEngineParameters (bool mono);
    bool syncOfflineTransport (const HostPosition&, int numSamples);
    void realign();
    void renderBlock (double* left, double* right, int n);

    ModulatorStage stage { readouts };
    TransmitterEngine engine { stage, readouts };
    ChainControls controls;
    std::vector<double> work[2], dry[2], rotatedDry[2], ring[2];
    int ringIndex = 0, ringLength = 0;
    GainRamp inputTrimRamp, outputTrimRamp, wetRamp;
    double inputTrimGain = 1.0, outputTrimGain = 1.0, rampSampleRate = 44100.0;
    Fade bypassFade, rotatorFade;
    AllpassRotator wetRotator, dryRotator;
    double inputPowerFast = 0.0, outputPowerFast = 0.0, inputPowerSlow = 0.0, outputPowerSlow = 0.0;
    double levelMatchState = 0.0;
    int scopeCounter = 0, scopeLastMode = -1, scopeFillShadow = 0, scopeDecimation = 8, scopeWrite = 0;
    double sampleRate = 48000.0;
    int preparedBlockSize = 0;
    bool prepared = false;

    bool wasOffline = false, hadSampleTime = false, hadMusicalPosition = false;
    double expectedSample = 0.0, expectedPosition = 0.0;
};
} // namespace plain
