// SPDX-License-Identifier: GPL-3.0-or-later
#include "TComponent.h"

#include <algorithm>

// Each component enters itself on its owner's list and leaves it when destroyed, so an owner never
// deletes one twice.
TComponent::TComponent(TComponent *owner)
    : m_owner(owner)
{
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    destroyComponents();
    if (m_owner)
        std::erase(m_owner->m_components, this);
}

void TComponent::destroyComponents()
{
    while (!m_components.empty())
        delete m_components.back(); // takes itself off the list
}
