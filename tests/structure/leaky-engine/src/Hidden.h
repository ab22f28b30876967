#pragma once

// An engine-internal type, for the checkers' own test.
class Hidden {};
