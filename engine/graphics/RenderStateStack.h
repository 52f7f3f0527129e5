#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/Clipping.h"
#include "engine/graphics/RenderTypes.h"

#include <vector>

namespace nf::graphics
{

class CPixelShader;

/// The drawing state that nests with the widget and clip trees, and the road from source coordinates to window pixels.
///
/// The stacks grow as needed; a pop without a matching push does nothing.
class CRenderStateStack
{
public:
    CRenderStateStack();

    /// Back to the state a frame starts with: identity, white, no clipping, BlendNormal, no shader.
    /// The projection stays.
    void Reset();

    /// The projection scales by `scale`, then moves by `offset`.
    void SetProjection(const Vector2& scale, const Vector2& offset);
    const Matrix3& GetProjection() const { return m_Projection; }

    /// Takes a triangle list or one line to the device's coordinates: top transform, projection, clipping (unless
    /// `noClip`) and the half-pixel shift that puts texel centres on pixel centres. May change the number of vertices.
    void TransformVertices(VertexList& vertices, bool noClip);

    /// Clips a triangle list or one line, given in window pixels, to the current region.
    void ClipVertices(VertexList& vertices);

    /// Narrows the clip region to a quad in the current coordinates; PopState widens it again.
    void IntersectClip(const Quad& quad);

    /// Saves and restores every stack together.
    void PushState();
    void PopState();

    const Matrix3& GetTransform() const { return m_Transforms.Top(); }
    /// The given matrix applies before the current transform.
    void MultiplyTransform(const Matrix3& matrix) { m_Transforms.Top() = matrix * m_Transforms.Top(); }
    void PushTransform() { m_Transforms.Push(); }
    void PopTransform() { m_Transforms.Pop(); }

    const Color& GetColor() const { return m_Colors.Top(); }
    void SetColor(const Color& color) { m_Colors.Top() = color; }
    void PushColor() { m_Colors.Push(); }
    void PopColor() { m_Colors.Pop(); }

    BlendMode GetBlendMode() const { return m_BlendModes.Top(); }
    void SetBlendMode(int mode) { m_BlendModes.Top() = static_cast<BlendMode>(mode); }
    void PushBlendMode() { m_BlendModes.Push(); }
    void PopBlendMode() { m_BlendModes.Pop(); }

    CPixelShader* GetPixelShader() const { return m_Shaders.Top(); }
    void SetPixelShader(CPixelShader* shader) { m_Shaders.Top() = shader; }

private:
    /// Nesting depth that needs no allocation while drawing.
    static constexpr size_t kUsualDepth = 32;

    /// A current value above the values saved by Push.
    template <typename T>
    class Stack
    {
    public:
        Stack() { m_Saved.reserve(kUsualDepth); }

        T& Top() { return m_Top; }
        const T& Top() const { return m_Top; }
        void Push() { m_Saved.push_back(m_Top); }

        void Pop()
        {
            if (m_Saved.empty())
                return;
            m_Top = m_Saved.back();
            m_Saved.pop_back();
        }

        void Reset(const T& top)
        {
            m_Saved.clear();
            m_Top = top;
        }

    private:
        T m_Top = T();
        std::vector<T> m_Saved;
    };

    Stack<Matrix3> m_Transforms;
    Stack<Color> m_Colors;
    std::vector<ClipPolygon> m_ClipRegions; ///< Empty while nothing is clipped.
    Stack<BlendMode> m_BlendModes;
    Stack<CPixelShader*> m_Shaders;
    Matrix3 m_Projection;
    VertexList m_ClipScratch;
};

} // namespace nf::graphics
