#version 300 es
// The house look: soft lambert from each light, a sky/ground hemisphere
// ambient, and a faint rim so shapes read against the pale background.
precision highp float;

const int kMaxLights = 8;
const int kMaxOccluders = 16;  // RenderFrame::kMaxOccluders

in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_shadowCoord;
// The hemisphere ambient of the vertex normal (a smooth term, shaded per vertex).
in vec3 v_ambient;

uniform vec3 u_cameraPosition;
// Scene ambient colour times its intensity (levels dim and restore it).
uniform vec3 u_ambient;
// Lights [0, u_sunCount) are suns, the rest up to u_lightCount lamps.
uniform int u_lightCount;
uniform int u_sunCount;
// xyz: direction the light travels, normalized (suns) or position (lamps).
uniform vec4 u_lightVector[kMaxLights];
// rgb: colour times intensity; a: range in metres (lamps).
uniform vec4 u_lightColor[kMaxLights];

uniform vec4 _Color;
uniform sampler2D _MainTex;
// 1 when the material has a main texture; 0 skips the look-up of white.
uniform int u_mainTexCount;
uniform vec4 _EmissionColor;
#ifdef _SNOW_SPLAT
// Snow: the paint map's red (marks painted by the trail painters) shows the
// trail colour, pressed into the snow.
uniform sampler2D _Splat;
uniform vec4 _TrailColor;
#endif

// 1: light 0 casts shadows through u_shadowMap; 0: no shadows this frame.
uniform float u_shadowStrength;
uniform highp sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;

// Bodies and props as spheres (xyz centre, w radius): a soft contact shadow.
// Only those that reach this mesh at all (chosen per draw).
uniform int u_occluderCount;
uniform vec4 u_occluders[kMaxOccluders];
// The box (min, max) holding every chosen occluder's reach.
uniform vec3 u_occluderMin;
uniform vec3 u_occluderMax;

out vec4 fragColor;

// How much of the first sun reaches this point, 0..1: four taps of the
// hardware's comparison filter in a 2 x 2 grid. Each tap already blends the
// 2 x 2 texels around it, so together they soften the edge over about four
// texels, as nine taps did.
float SunVisibility(vec3 n, vec3 toSun) {
  // The sun's projection is orthographic: no divide by w.
  vec3 coord = v_shadowCoord;
  if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) return 1.0;
  // Slope-scaled bias keeps lit faces from shadowing themselves.
  float bias = 0.0015 + 0.004 * (1.0 - clamp(dot(n, toSun), 0.0, 1.0));
  vec2 step = u_shadowTexel * 1.25;
  float depth = coord.z - bias;
  float lit = texture(u_shadowMap, vec3(coord.x - step.x, coord.y - step.y, depth));
  lit += texture(u_shadowMap, vec3(coord.x + step.x, coord.y - step.y, depth));
  lit += texture(u_shadowMap, vec3(coord.x - step.x, coord.y + step.y, depth));
  lit += texture(u_shadowMap, vec3(coord.x + step.x, coord.y + step.y, depth));
  return mix(1.0, lit * 0.25, u_shadowStrength);
}

// How much light the nearby bodies leave this point, 0..1: each sphere's
// analytic occlusion (its solid angle, weighted by how squarely it faces the
// surface), faded out by four radii so the darkening stays local. A convex
// body's own surface faces away from its centre and is left alone.
float BodyOcclusion(vec3 p, vec3 n) {
  float open = 1.0;
  for (int i = 0; i < u_occluderCount; ++i) {
    vec3 d = u_occluders[i].xyz - p;
    float r = u_occluders[i].w;
    float l2 = max(dot(d, d), 1e-6);
    // One inverse square root serves the distance, the facing and the solid
    // angle. No early exit beyond four radii: the fade is 0 there, and a
    // software rasteriser runs both sides of a branch anyway.
    float inv = inversesqrt(l2);
    float facing = clamp(dot(n, d) * inv, 0.0, 1.0);
    // smoothstep(2 r, 4 r, l), written out.
    float t = clamp(l2 * inv * (0.5 / r) - 1.0, 0.0, 1.0);
    float fade = 1.0 - t * t * (3.0 - 2.0 * t);
    float occlusion = facing * min(r * r * inv * inv, 1.0) * fade;
    open *= 1.0 - 0.75 * occlusion;
  }
  return open;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec4 albedo = _Color;
  for (int k = 0; k < u_mainTexCount; ++k) albedo *= texture(_MainTex, v_uv);
#ifdef _SNOW_SPLAT
  float trail = clamp(texture(_Splat, v_uv).r, 0.0, 1.0);
  albedo.rgb = mix(albedo.rgb, _TrailColor.rgb, trail);
#endif
  vec3 toEye = normalize(u_cameraPosition - v_worldPosition);

  // Hemisphere: surfaces facing up get the full ambient, facing down 75 %.
  vec3 light = gl_FrontFacing ? v_ambient : u_ambient * 1.75 - v_ambient;
  for (int i = 0; i < u_sunCount; ++i) {
    vec3 toLight = -u_lightVector[i].xyz;
    // Wrapped lambert: the terminator is soft, the shadow side never black.
    // 0.65 keeps a full sun plus the ambient near 1 on a surface facing it.
    float wrapped = max((dot(n, toLight) + 0.5) / 1.5, 0.0);
    // A face turned from the sun gets none of it: no shadow to look up.
    float attenuation = i == 0 && wrapped > 0.0 && u_shadowStrength > 0.0 ? SunVisibility(n, toLight) : 1.0;
    light += u_lightColor[i].rgb * (0.65 * wrapped * attenuation);
  }
  for (int i = u_sunCount; i < u_lightCount; ++i) {
    vec3 offset = u_lightVector[i].xyz - v_worldPosition;
    float distance = length(offset);
    vec3 toLight = offset / max(distance, 1e-4);
    float fade = clamp(1.0 - distance / u_lightColor[i].a, 0.0, 1.0);
    float wrapped = max((dot(n, toLight) + 0.5) / 1.5, 0.0);
    light += u_lightColor[i].rgb * (0.65 * wrapped * fade * fade);
  }

  // The contact shadow takes most of the ambient and some of the sun, so it
  // reads in the sunlit floor as well as in the shade.
  // Outside the box of every chosen sphere's reach (most of the floor and
  // walls), none is visited.
  if (all(greaterThanEqual(v_worldPosition, u_occluderMin)) && all(lessThanEqual(v_worldPosition, u_occluderMax))) {
    light *= mix(1.0, BodyOcclusion(v_worldPosition, n), 0.85);
  }
  vec3 color = albedo.rgb * light;
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge;
  color += rim * 0.18 * (u_ambient + albedo.rgb * 0.5);
#ifdef _EMISSION
  color += _EmissionColor.rgb;
#endif
  // A soft shoulder above 0.8 so a bright sun and ambient together tint
  // pale surfaces instead of blowing them out to white.
  vec3 over = max(color - 0.8, 0.0);
  color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
  fragColor = vec4(color, albedo.a);
}
