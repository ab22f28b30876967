#pragma once

#include "EngineClock.h"
#include "platform/MusicStream.h"

#include <memory>
#include <string>
#include <utility>

namespace df {

/// Numbers a stream's queries within each step, from 0: what a music line's query number counts.
struct ReplayQueryCounter {
    int step = -1;  ///< the step of the last query
    int count = 0;  ///< queries so far in that step
    /// The number of this query, made in step s.
    int next(int s) {
        if (s != step) {
            step = s;
            count = 0;
        }
        return count++;
    }
};

/// The status a stream's own commands imply: play makes it playing, pause pauses a playing one,
/// stop stops it. A replay records only where a stream reported something else.
struct ReplayStatusModel {
    StreamStatus status = StreamStatus::STOPPED;  ///< the implied status
    /// Playing, from any status.
    void play() { status = StreamStatus::PLAYING; }
    /// Paused, if it was playing.
    void pause() {
        if (status == StreamStatus::PLAYING) {
            status = StreamStatus::PAUSED;
        }
    }
    /// Stopped, from any status.
    void stop() { status = StreamStatus::STOPPED; }
};

/// What the recorder's and the player's music streams share: each command goes to the wrapped
/// stream and moves the status model along; status and offset queries are numbered within their
/// step. Everything not overridden is the wrapped stream's.
class ReplayMusicStream : public MusicStream {
public:
    explicit ReplayMusicStream(std::unique_ptr<MusicStream> inner) : m_p_inner(std::move(inner)) {}

    bool open(const std::string& path, std::string& error) override {
        return m_p_inner->open(path, error);
    }
    void setStartOffset(int64_t microseconds) override { m_p_inner->setStartOffset(microseconds); }
    void play() override {
        m_p_inner->play();
        m_model.play();
    }
    void pause() override {
        m_p_inner->pause();
        m_model.pause();
    }
    void stop() override {
        m_p_inner->stop();
        m_model.stop();
    }
    void setLoop(bool loop) override { m_p_inner->setLoop(loop); }
    void setVolume(float percent) override { m_p_inner->setVolume(percent); }
    [[nodiscard]] float volume() const override { return m_p_inner->volume(); }
    [[nodiscard]] StreamStatus status() const override { return m_p_inner->status(); }
    [[nodiscard]] int64_t duration() const override { return m_p_inner->duration(); }
    [[nodiscard]] int64_t position() const override { return m_p_inner->position(); }

protected:
    /// A query: the step it is made in and its number within the step.
    struct Query {
        int step = 0;
        int index = 0;
    };
    [[nodiscard]] Query nextStatusQuery() const { return next(m_status_queries); }
    [[nodiscard]] Query nextOffsetQuery() const { return next(m_offset_queries); }

    [[nodiscard]] MusicStream& inner() const { return *m_p_inner; }
    /// The status the commands imply, or the last one a query saw where it differed.
    [[nodiscard]] ReplayStatusModel& model() const { return m_model; }

private:
    static Query next(ReplayQueryCounter& counter) {
        const int step = EngineClock::get().step();
        return {step, counter.next(step)};
    }

    std::unique_ptr<MusicStream> m_p_inner;
    mutable ReplayStatusModel m_model;
    mutable ReplayQueryCounter m_status_queries;
    mutable ReplayQueryCounter m_offset_queries;
};

}  // namespace df
