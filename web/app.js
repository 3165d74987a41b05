// The editor application; its modules live under app/.
export {};
