// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"
#include "TObject.h"

#include <vector>

// An object with an owner, a name and a tag. The owner destroys what it owns when it is
// destroyed itself, the last created first; nothing else has to free a component.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;

    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    TComponent *owner() const { return m_owner; }

    String name() const { return m_name; }
    virtual void setName(const String &name) { m_name = name; }

    // The column or item a component stands for; shared handlers tell components apart by it.
    int Tag = 0;

protected:
    // Destroys what it owns now, the last created first: for an owner whose own parts its
    // components still use while they go.
    void destroyComponents();

private:
    TComponent *m_owner;
    String m_name;
    std::vector<TComponent *> m_components;
};
