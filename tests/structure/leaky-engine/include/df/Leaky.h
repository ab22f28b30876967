#pragma once

// A public header with everything a public header must not have, for the checkers' own test.
#include "Hidden.h"

#if defined(_WIN32)
#define LEAKY_SYSTEM 1
#endif

class Hidden;

class Leaky {
public:
    void take(Hidden* hidden);
    void insertObject();
    sf::Window* window();

private:
    friend class Hidden;
    Hidden* m_hidden = nullptr;
};
