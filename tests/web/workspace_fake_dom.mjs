// A minimal element tree with the few properties the writer and the key functions read.
function linkSiblings(childNodes) {
  childNodes.forEach((child, i) => (child.nextSibling = childNodes[i + 1] ?? null));
  return childNodes[0] ?? null;
}

export function el(nodeName, attrs = {}, ...childNodes) {
  const values = new Map(Object.entries(attrs));
  return {
    nodeType: 1,
    nodeName,
    firstChild: linkSiblings(childNodes),
    getAttributeNames: () => [...values.keys()],
    getAttribute: (name) => values.get(name) ?? null,
    attributeCount: () => values.size,
  };
}

export const text = (nodeValue) => ({ nodeType: 3, nodeValue });
export const cdata = (nodeValue) => ({ nodeType: 4, nodeValue });
export const comment = (nodeValue) => ({ nodeType: 8, nodeValue });
export const instruction = (nodeValue) => ({ nodeType: 7, nodeValue });
export const doc = (documentElement) => ({ documentElement });
