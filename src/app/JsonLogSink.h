// While it lives, every log line goes to standard output as a JSON line with the frame it was
// logged in (and, for the game's own texts that are not in English, the English beside them),
// instead of to the console.
#pragma once

class JsonLogSink {
public:
    // `frame` is read at every line, so it must outlive the sink.
    explicit JsonLogSink(const long long& frame);
    ~JsonLogSink();
    JsonLogSink(const JsonLogSink&) = delete;
    JsonLogSink& operator=(const JsonLogSink&) = delete;
};
