#version 300 es
// Shadow map pass: depth as the sun sees it.
layout(location = 0) in vec3 a_position;

uniform mat4 u_lightViewProjection;
uniform mat4 u_model;

void main() { gl_Position = u_lightViewProjection * u_model * vec4(a_position, 1.0); }
