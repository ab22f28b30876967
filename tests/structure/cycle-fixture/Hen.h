/*
 * An empty type whose header pulls in no other header.
 */
#pragma once

struct Hen {};
