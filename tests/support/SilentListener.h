// A port on this machine where something accepts connections and never
// answers, as a server that hangs or another program at its address may.
#pragma once

namespace LangFixtures {

class SilentListener
{
public:
    // Throws std::runtime_error when no socket can listen.
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return m_port; }

private:
    int m_socket;
    int m_port = 0;
};

} // namespace LangFixtures
