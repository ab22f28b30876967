/*
 * Stores the type name a derived manager passes up.
 */
#include "df/Manager.h"

#include <utility>

namespace df {

Manager::Manager(std::string type) : m_type(std::move(type)) {}
Manager::~Manager() = default;

}  // namespace df
