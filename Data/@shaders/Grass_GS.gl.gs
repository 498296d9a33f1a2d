// The grass shader's geometry stage: one point in, one blade out, a strip of
// "_grassNbQuad" quads (1 to 8) from the root along the ground's normal.
// The blade is "_grassHeight" tall, shortened by up to half of
// "_grassHeightNoiseRatio" of it by a hash of the root's place, and
// "_grassWidthRatio" of its height wide at the root, narrowing to a point.
// It faces the camera ("GsViewPos") with "_grassCameraOriented", else a
// direction of its own. The wind sways the tip along "_windDirection" by up
// to "_windForce" of the height, at "_windFrequency" radians per second, the
// phase running with the root's place so that gusts travel across the
// field. The top view's collision map ("_collisionMap" through
// "_topViewProjMat") pushes blades over: its red and green are a push
// direction in x and z (0.5 none), its blue the strength, and its alpha 1
// means nothing stands there (a missing map samples white: no push).
layout(points) in;
layout(triangle_strip, max_vertices = 18) out;

uniform mat4 GsViewProj;
uniform vec3 GsViewPos;
uniform float time;
uniform float _grassHeight;
uniform float _grassWidthRatio;
uniform float _grassHeightNoiseRatio;
uniform int _grassNbQuad;
uniform bool _grassCameraOriented;
uniform vec3 _windDirection;
uniform float _windForce;
uniform float _windFrequency;
uniform sampler2D _collisionMap;
uniform mat4 _topViewProjMat;
uniform vec2 _hmPos;
uniform vec2 _hmSizeRatio;
uniform vec2 _hmFloorScale;

in vec3 g_root[];
in vec3 g_up[];
in vec2 g_uv[];
out float v_along;
out vec3 v_normal;
out vec2 v_floor;
out float v_shade;

float GrassHash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    vec3 root = g_root[0];
    vec3 up = g_up[0];
    float h1 = GrassHash(root.xz);
    float h2 = GrassHash(root.zx + vec2(17.0, 3.0));
    float height = _grassHeight * (1.0 - 0.5 * clamp(_grassHeightNoiseRatio, 0.0, 1.0) * h1);
    if (!(height > 0.0))
        return;

    // Across the blade, perpendicular to the ground's normal.
    vec3 across;
    if (_grassCameraOriented)
        across = cross(up, GsViewPos - root);
    else
    {
        float a = h2 * 6.2831853;
        across = vec3(cos(a), 0.0, sin(a));
    }
    across -= up * dot(across, up);
    across = dot(across, across) > 1e-8 ? normalize(across) : vec3(1.0, 0.0, 0.0);

    // The bend at the tip: the wind's sway and the collision map's push.
    vec3 wind = vec3(0.0);
    if (_windForce != 0.0 && dot(_windDirection, _windDirection) > 0.0)
    {
        float phase = time * _windFrequency + dot(root.xz, _windDirection.xz) * 0.35 + h2;
        wind = _windDirection * (_windForce * (0.6 + 0.4 * sin(phase)));
    }
    vec3 push = vec3(0.0);
    vec4 top = _topViewProjMat * vec4(root, 1.0);
    if (top.w > 0.0)
    {
        vec2 uv = top.xy / top.w * 0.5 + 0.5;
        if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0))))
        {
            vec4 c = texture(_collisionMap, uv);
            vec2 d = c.rg * 2.0 - 1.0;
            push = vec3(d.x, 0.0, d.y) * (c.b * (1.0 - c.a));
        }
    }
    vec3 bend = (wind + push) * height;
    bend -= up * dot(bend, up);

    int quads = clamp(_grassNbQuad, 1, 8);
    float width = height * _grassWidthRatio;
    vec3 face = normalize(cross(across, up + bend / height));
    vec2 floorUv = (root.xz + _hmPos) * _hmSizeRatio * _hmFloorScale;
    for (int i = 0; i <= quads; ++i)
    {
        float t = float(i) / float(quads);
        vec3 spine = root + up * (height * t) + bend * (t * t);
        float w = 0.5 * width * (1.0 - t);
        v_along = t;
        v_normal = normalize(mix(up, face, 0.5));
        v_floor = floorUv;
        v_shade = h1;
        gl_Position = GsViewProj * vec4(spine - across * w, 1.0);
        EmitVertex();
        v_along = t;
        v_normal = normalize(mix(up, face, 0.5));
        v_floor = floorUv;
        v_shade = h1;
        gl_Position = GsViewProj * vec4(spine + across * w, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
