#pragma once

#include <string>

namespace df {

/// Base of the engine's process-wide managers. Each is started and stopped by the game manager in
/// a fixed order.
class Manager {
public:
    virtual ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    Manager(Manager&&) = delete;
    Manager& operator=(Manager&&) = delete;

    [[nodiscard]] const std::string& getType() const { return m_type; }
    [[nodiscard]] bool isStarted() const { return m_is_started; }

protected:
    explicit Manager(std::string type);
    void setStarted(bool started) { m_is_started = started; }

private:
    std::string m_type;
    bool m_is_started = false;
};

}  // namespace df
