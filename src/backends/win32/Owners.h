// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <oleauto.h>

// Small owners of what Windows hands out, each given back when its owner goes.

// A GDI object the program made (a pen, a brush, a bitmap): deleted.
template <class Handle> class GdiObject
{
public:
    explicit GdiObject(Handle handle)
        : m_handle(handle)
    {
    }
    ~GdiObject()
    {
        if (m_handle)
            DeleteObject(m_handle);
    }
    GdiObject(const GdiObject &) = delete;
    GdiObject &operator=(const GdiObject &) = delete;

    Handle get() const { return m_handle; }

private:
    Handle m_handle;
};

// An object selected into a device context for a while: the one it replaced is selected
// again, so that the object can be deleted after.
class Selection
{
public:
    Selection(HDC dc, HGDIOBJ object)
        : m_dc(dc)
        , m_replaced(SelectObject(dc, object))
    {
    }
    ~Selection() { SelectObject(m_dc, m_replaced); }
    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_replaced;
};

// The screen's device context, to measure on: released.
class ScreenContext
{
public:
    ScreenContext()
        : m_dc(GetDC(nullptr))
    {
    }
    ~ScreenContext() { ReleaseDC(nullptr, m_dc); }
    ScreenContext(const ScreenContext &) = delete;
    ScreenContext &operator=(const ScreenContext &) = delete;

    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

// A reference to a COM object: released.
template <class Interface> class ComReference
{
public:
    ComReference() = default;
    ~ComReference()
    {
        if (m_object)
            m_object->Release();
    }
    ComReference(const ComReference &) = delete;
    ComReference &operator=(const ComReference &) = delete;

    Interface *get() const { return m_object; }
    Interface *operator->() const { return m_object; }
    // Where a function that hands out a reference puts it.
    Interface **receive() { return &m_object; }

private:
    Interface *m_object = nullptr;
};

// A COM string: freed.
class ComString
{
public:
    explicit ComString(BSTR text)
        : m_text(text)
    {
    }
    ~ComString() { SysFreeString(m_text); }
    ComString(const ComString &) = delete;
    ComString &operator=(const ComString &) = delete;

    BSTR get() const { return m_text; }

private:
    BSTR m_text;
};
